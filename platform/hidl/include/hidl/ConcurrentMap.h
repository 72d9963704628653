#pragma once

// A map guarded by its own lock, for the runtime's process-wide tables.

#include <functional>
#include <map>
#include <mutex>

namespace android {
namespace hardware {

template <typename K, typename V>
class ConcurrentMap {
  public:
    void set(K&& k, V&& v) {
        std::lock_guard<std::mutex> lock(mMutex);
        setLocked(std::forward<K>(k), std::forward<V>(v));
    }
    void set(const K& k, const V& v) {
        std::lock_guard<std::mutex> lock(mMutex);
        mMap[k] = v;
    }
    V get(const K& k, const V& def = V()) const {
        std::lock_guard<std::mutex> lock(mMutex);
        return getLocked(k, def);
    }
    size_t erase(const K& k) {
        std::lock_guard<std::mutex> lock(mMutex);
        return mMap.erase(k);
    }
    // Erases only an entry that still holds `v`.
    size_t eraseIfEqual(const K& k, const V& v) {
        std::lock_guard<std::mutex> lock(mMutex);
        auto it = mMap.find(k);
        if (it == mMap.end() || !(it->second == v)) return 0;
        mMap.erase(it);
        return 1;
    }

    // For several steps under one lock.
    std::unique_lock<std::mutex> lock() const { return std::unique_lock<std::mutex>(mMutex); }
    void setLocked(K&& k, V&& v) { mMap[std::forward<K>(k)] = std::forward<V>(v); }
    void setLocked(const K& k, const V& v) { mMap[k] = v; }
    V getLocked(const K& k, const V& def = V()) const {
        auto it = mMap.find(k);
        return it == mMap.end() ? def : it->second;
    }

  private:
    mutable std::mutex mMutex;
    std::map<K, V> mMap;
};

namespace details {
// An object that is never destroyed (safe to use from other libraries'
// static destructors).
template <typename T>
class DoNotDestruct {
  public:
    DoNotDestruct() { new (&mStorage) T(); }
    T* operator->() { return reinterpret_cast<T*>(&mStorage); }
    T& operator*() { return *reinterpret_cast<T*>(&mStorage); }

  private:
    alignas(T) unsigned char mStorage[sizeof(T)];
};
}  // namespace details

}  // namespace hardware
}  // namespace android
