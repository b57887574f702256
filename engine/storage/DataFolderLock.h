#pragma once

#include <filesystem>
#include <string>

namespace engine {

// An advisory lock that keeps a second process off a data folder: an exclusive flock on
// a lock file in it, which holds the owner's pid for the message the second one prints.
// The kernel drops the lock when the process ends, however it ends, so a crashed owner
// never leaves the folder locked; the file itself stays (removing it would let two
// processes lock two different files of the same name).
//
// flock locks belong to the open file: a second DataFolderLock on the same file is
// refused also within one process.
class DataFolderLock {
 public:
  enum class Status {
    Held,         // this object holds the lock
    Busy,         // another holder has it; see holderPid() and the error
    Unavailable,  // the lock file cannot be made or locked here (read-only folder, a
                  // file system without flock); nothing is held
  };

  DataFolderLock() = default;
  DataFolderLock(const DataFolderLock&) = delete;
  DataFolderLock& operator=(const DataFolderLock&) = delete;
  DataFolderLock(DataFolderLock&& o) noexcept;
  DataFolderLock& operator=(DataFolderLock&& o) noexcept;
  ~DataFolderLock() { Release(); }

  // Takes the lock on `lockFile` without waiting, creating the file when needed, and
  // writes this process's pid into it. Anything held before is released first. The
  // error (empty when Held) names the file and the reason, and for Busy the holder's pid.
  Status Acquire(const std::filesystem::path& lockFile, std::string& error);
  void Release();
  bool held() const { return fd_ >= 0; }
  // The pid the holder wrote into the file, when the last Acquire found it Busy; 0 when
  // the file did not say (the holder may be between its lock and its write).
  long holderPid() const { return holderPid_; }

 private:
  int fd_ = -1;
  long holderPid_ = 0;
};

}  // namespace engine
