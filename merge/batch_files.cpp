#include "merge/batch_files.h"

#include "image/file_failure.h"

#include "image/file_formats.h"

#include <algorithm>
#include <numeric>
#include <cerrno>
#include <filesystem>
#include <set>
#include <system_error>

namespace tessary {

namespace fs = std::filesystem;

std::string lowerCased(const std::string& text)
{
    std::string lower = text;
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return lower;
}

bool hasBatchImageEnding(const std::string& name)
{
    return formatFromFileName(name).has_value();
}

std::string joinPath(const std::string& folder, const std::string& name)
{
    if (folder.empty())
        return name;
    if (folder.back() == '/')
        return folder + name;
    return folder + "/" + name;
}

std::string folderOf(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

std::string defaultBatchTargetDirectory(const std::string& source2Path)
{
    return joinPath(folderOf(source2Path), "output");
}

bool listBatchImages(const std::string& folder, std::vector<std::string>& names)
{
    names.clear();
    std::error_code error;
    fs::directory_iterator it(folder, error);
    if (error)
        return false;
    for (const fs::directory_iterator end; it != end; it.increment(error)) {
        if (error)
            return false;
        const std::string name = it->path().filename().string();
        std::error_code typeError;
        // A directory named like an image is not an image; a link to a file is.
        if (hasBatchImageEnding(name) && it->is_regular_file(typeError))
            names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return true;
}

std::vector<BatchFile> planBatchOutputs(const std::vector<std::string>& names)
{
    std::set<std::string> taken;
    for (const std::string& name : names)
        if (lowerCased(name) == name)
            taken.insert(name);
    std::vector<BatchFile> plan;
    plan.reserve(names.size());
    for (const std::string& name : names) {
        const std::string lower = lowerCased(name);
        if (lower == name) {
            plan.push_back({ name, name });
        } else if (taken.insert(lower).second) {
            plan.push_back({ name, lower });
        } else {
            // A name with an upper-case letter cannot fall together with any lower-case one.
            plan.push_back({ name, name });
        }
    }
    return plan;
}

ListedPlan planListedOutputs(std::vector<std::string> paths, const std::string& targetFolder)
{
    ListedPlan plan;
    std::sort(paths.begin(), paths.end());
    std::error_code error;
    const fs::path target = fs::weakly_canonical(targetFolder, error);
    const std::string inside = error ? std::string() : (target / "").string();
    std::string refusal;
    const auto refuse = [&](const std::string& line) {
        if (refusal.size() < 4096) // the first few are enough to act on
            refusal += line + "\n";
    };
    plan.files.reserve(paths.size());
    for (std::string& path : paths) {
        std::string result = lowerCased(fs::path(path).filename().string());
        if (!hasBatchImageEnding(result)) {
            refuse(path + ": not a bmp, jpg, png, tif, tga or pcx name");
            continue;
        }
        std::error_code pathError;
        const std::string full = fs::weakly_canonical(path, pathError).string();
        if (!inside.empty() && !pathError && full.compare(0, inside.size(), inside) == 0) {
            refuse(path + ": inside the output folder");
            continue;
        }
        plan.files.push_back({ std::move(path), std::move(result) });
    }
    std::vector<std::string>().swap(paths);
    // Results that fall together: the files ordered by result name (the paths' order kept among
    // equals), each named with the first of its result. Only the names themselves are held.
    std::vector<size_t> byResult(plan.files.size());
    std::iota(byResult.begin(), byResult.end(), size_t(0));
    std::stable_sort(byResult.begin(), byResult.end(),
        [&](size_t a, size_t b) { return plan.files[a].outputName < plan.files[b].outputName; });
    for (size_t i = 1, first = 0; i < byResult.size(); ++i) {
        const BatchFile& earlier = plan.files[byResult[first]];
        const BatchFile& file = plan.files[byResult[i]];
        if (file.outputName != earlier.outputName)
            first = i;
        else
            refuse(file.name + " and " + earlier.name + ": both would be written as " + file.outputName);
    }
    if (!refusal.empty()) {
        plan.files.clear();
        plan.refusal = refusal.substr(0, refusal.size() - 1);
    }
    return plan;
}

std::vector<BatchFile> shareOf(const std::vector<BatchFile>& plan, BatchShard shard)
{
    std::vector<BatchFile> share;
    if (shard.count < 1 || shard.index < 1 || shard.index > shard.count)
        return share;
    for (size_t i = size_t(shard.index - 1); i < plan.size(); i += size_t(shard.count))
        share.push_back(plan[i]);
    return share;
}

std::optional<BatchShard> parseBatchShard(const std::string& text)
{
    const auto number = [](const std::string& digits) -> std::optional<int> {
        if (digits.empty() || digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos)
            return std::nullopt;
        return std::stoi(digits);
    };
    const size_t slash = text.find('/');
    if (slash == std::string::npos)
        return std::nullopt;
    const std::optional<int> k = number(text.substr(0, slash));
    const std::optional<int> n = number(text.substr(slash + 1));
    if (!k || !n || *k < 1 || *k > *n)
        return std::nullopt;
    return BatchShard { *k, *n };
}

std::string prepareTargetFolder(const std::string& target, const std::string& input)
{
    std::error_code error;
    const fs::file_status status = fs::status(target, error);
    if (fs::exists(status)) {
        if (!fs::is_directory(status))
            return kTargetNotADirectory;
        std::error_code sameError;
        if (fs::equivalent(target, input, sameError))
            return kTargetIsInputFolder;
        return {};
    }
    error.clear();
    fs::create_directories(target, error);
    if (error || !fs::is_directory(target, error))
        return folderFailureText(kCannotCreateBatchDirectory, target, error ? error.value() : ENOTDIR);
    return {};
}

bool validNewDirectoryName(const std::string& name)
{
    if (name.empty() || name.size() > size_t(kMaxNewDirectoryName) || name == "." || name == "..")
        return false;
    return name.find('/') == std::string::npos && name.find('\0') == std::string::npos;
}

bool createNamedFolder(const std::string& parent, const std::string& name, std::string& created)
{
    if (!validNewDirectoryName(name)) {
        errno = EINVAL;
        return false;
    }
    created = joinPath(parent, name);
    std::error_code error;
    fs::create_directory(created, error);
    if (!error && fs::is_directory(created, error))
        return true;
    errno = error ? error.value() : ENOTDIR;
    return false;
}

std::string folderFailureText(const std::string& first, const std::string& folder, int error)
{
    return first + "\n" + folder + ": " + systemErrorText(error) + ".";
}

} // namespace tessary
