#include "merge/batch_manifest.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tessary {

namespace {
using json = nlohmann::json;

// Reads the layout line and the inputs recorded done; a line cut short by a killed run, or
// anything else that is not one of ours, is passed over.
bool readRecords(const std::string& path, std::string& layout, std::set<std::string>& done)
{
    std::ifstream in(path);
    std::string line;
    bool first = true;
    while (std::getline(in, line)) {
        const json record = json::parse(line, nullptr, false);
        if (!record.is_object())
            continue;
        if (first && record.contains("layout") && record["layout"].is_string()) {
            layout = record["layout"].get<std::string>();
            first = false;
            continue;
        }
        first = false;
        if (record.value("status", "") == "done" && record.contains("input") && record["input"].is_string())
            done.insert(record["input"].get<std::string>());
    }
    return true;
}

bool writeWhole(int fd, const std::string& text)
{
    // One write: with O_APPEND the line lands whole after whatever other runs wrote.
    return write(fd, text.data(), text.size()) == ssize_t(text.size());
}
}

BatchManifest::~BatchManifest()
{
    if (fd_ >= 0)
        close(fd_);
}

BatchManifest::Opened BatchManifest::open(const std::string& path, const std::string& layoutHash, bool resume)
{
    fd_ = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    if (fd_ < 0)
        return Opened::CannotOpen;
    // Runs starting together agree on who writes the layout line.
    flock(fd_, LOCK_EX);
    struct stat st { };
    fstat(fd_, &st);
    Opened result = Opened::Ok;
    try {
        if (st.st_size == 0) {
            writeWhole(fd_, json { { "layout", layoutHash } }.dump() + "\n");
        } else {
            std::string layout;
            std::set<std::string> done;
            readRecords(path, layout, done);
            if (layout != layoutHash)
                result = Opened::OtherLayout;
            else if (resume)
                done_ = std::move(done);
            // A line cut short by a killed run must not swallow the next one.
            char last = '\n';
            const int reader = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
            if (reader >= 0) {
                if (pread(reader, &last, 1, st.st_size - 1) != 1)
                    last = '\n';
                close(reader);
            }
            if (last != '\n' && result == Opened::Ok)
                writeWhole(fd_, "\n");
        }
    } catch (const std::exception&) {
        errno = ENOMEM;
        result = Opened::CannotOpen;
    }
    flock(fd_, LOCK_UN);
    return result;
}

bool BatchManifest::record(const std::string& input, const std::string& output, bool written,
    const std::string& reason, uint64_t bytes, double seconds)
{
    if (fd_ < 0)
        return false;
    try {
        // In the order a person reads them.
        nlohmann::ordered_json line = { { "input", input }, { "output", output }, { "status", written ? "done" : "failed" },
            { "reason", reason }, { "bytes", bytes }, { "seconds", std::round(seconds * 1000.0) / 1000.0 } };
        return writeWhole(fd_, line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n");
    } catch (const std::exception&) {
        return false;
    }
}

std::string batchLayoutHash(const std::string& text)
{
    uint64_t hash = 14695981039346656037ull;
    for (const unsigned char c : text) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
    return hex;
}

} // namespace tessary
