#pragma once
// Another process holding a preference store under an exclusive lock, as any
// program with the SQLite file open in a write transaction would; let go when
// this goes out of scope (tests/support/store_lock.py).

#include <string>

#include "support/ServerProcess.h"

namespace plimo::test {

class StoreLock {
public:
    explicit StoreLock(const std::string& path)
        : process_("python3", "store_lock.py", {path}, "the lock holder could not lock '" + path + "'") {}

private:
    ServerProcess process_;
};

}  // namespace plimo::test
