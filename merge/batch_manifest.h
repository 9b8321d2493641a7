#pragma once
#include <cstdint>
#include <set>
#include <string>

namespace tessary {

// The record of a batch run that a scheduler (or a person) reads back: one JSON object per line,
// appended as each file ends, {"input", "output", "status": "done" | "failed", "reason",
// "bytes", "seconds"}, each line with one write on a file opened for appending, so runs on one
// machine can share one manifest. Its first line, {"layout": HASH}, says which layout and
// options the results were made with; a run resumed with other ones is refused.
class BatchManifest {
public:
    BatchManifest() = default;
    ~BatchManifest();
    BatchManifest(const BatchManifest&) = delete;
    BatchManifest& operator=(const BatchManifest&) = delete;

    enum class Opened { Ok, CannotOpen, OtherLayout };
    // Opens `path` for appending, creating it. With `resume`, the inputs it records done are
    // read first (a file written for another `layoutHash` gives OtherLayout); otherwise, or for a
    // new file, they are none. An empty file gets the layout line. CannotOpen leaves errno.
    Opened open(const std::string& path, const std::string& layoutHash, bool resume);

    // Recorded done by an earlier run.
    bool done(const std::string& input) const { return done_.count(input) != 0; }
    // Appends one line; false when it could not be written whole.
    bool record(const std::string& input, const std::string& output, bool written, const std::string& reason,
        uint64_t bytes, double seconds);

private:
    int fd_ = -1;
    std::set<std::string> done_;
};

// A short fixed hash (FNV-1a, 64 bits, in hex) of everything that decides a batch run's bytes.
std::string batchLayoutHash(const std::string& text);

} // namespace tessary
