#pragma once

// What the simulated MCU received, decoded into readable lines: time syncs
// with the local time they mean, render control, the layout (as pictra-dump
// prints it) once its stream is complete, display hand-over, brightness, the
// side channel and writes to the panel files.

#include <cstdio>
#include <string>
#include <vector>

#include "sim/mcu/McuCore.h"

namespace sim::mcu {

class Transcript {
  public:
    explicit Transcript(FILE* out) : out_(out) {}
    void Request(Device device, const uint8_t* data, size_t size);
    void FileWrite(const std::string& name, const std::string& value,
                   const std::vector<std::string>& history);
    void Line(const std::string& text);

  private:
    void Render(const uint8_t* d, size_t n);
    void Display(const uint8_t* d, size_t n);
    void FinishLayoutIfComplete();

    FILE* out_;
    Bytes layout_;
    size_t packets_ = 0;
    size_t syncs_ = 0;
    bool receiving_ = false;
    uint16_t framebufferPackets_ = 0;
};

}  // namespace sim::mcu
