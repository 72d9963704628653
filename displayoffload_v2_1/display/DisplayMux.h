#pragma once

// The display-mux sysfs file: "0\n" while a client holds display control,
// "1\n" (the resting value) otherwise. Each value is one write at the current
// position; every complete write sets the trace counter "Display Mux".

#include <string>
#include <vector>

namespace vendor::vantor_quorvel::displayoffload::implementation {

class DisplayMux {
  public:
    DisplayMux() = default;
    ~DisplayMux();
    DisplayMux(const DisplayMux&) = delete;
    DisplayMux& operator=(const DisplayMux&) = delete;

    // Opens the first candidate that can be opened for writing.
    bool Open(const std::vector<std::string>& candidates);
    bool IsOpen() const { return muxFd >= 0; }
    void Close();

    // Writes "1\n" and logs the outcome; true on a complete write.
    bool ResetToOne();
    // Writes "0\n"; true on a complete write.
    bool SetToZero();

  private:
    bool Write(int value);

    int muxFd = -1;
};

}  // namespace vendor::vantor_quorvel::displayoffload::implementation
