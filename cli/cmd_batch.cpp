// tessary-cli batch LAYOUT.json (INPUT_DIR | --files-from LIST) -o OUTPUT_DIR: the batch merge
// without windows. The layout's first source is the watermark (its file, placement and merge
// settings as `merge` reads them); a second source, when given, only says where source 2 lies
// and in which layer.
// With --shard K/N it writes only its share of the folder's files, so that N runs, on one
// machine or many, together write the whole run's files.
#include "app/workspace.h"
#include "cli/cli_files.h"
#include "cli/command_line.h"
#include "cli/commands.h"
#include "cli/signal_cleanup.h"
#include "app/arrangement.h"
#include "cli/terminal_platform.h"
#include "merge/batch_files.h"
#include "merge/batch_merge.h"
#include "sources/load_image_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

namespace tessary::cli {

namespace {
const char* const kBatchFooter = R"(RULE: stretch, center-horizontal, center-vertical, left, right, top, bottom, as-set (later
rules clear the ones they exclude, as the dialog's boxes do; without a rule the watermark
keeps the layout's offset from source 2).
METADATA: a JPEG, PNG or TIFF result keeps the EXIF, IPTC and XMP of its file, with orientation 1
(the pixels are upright), the result's width and height, sRGB as colour space, and no thumbnail or
colour profile; BMP, TGA and PCX results have none.
)";

constexpr int kExitFailed = 1;

struct BatchRequest {
    std::string layoutPath, inputDir, outputDir;
    std::vector<std::string> positions;
    bool quiet = false;
    bool stripMetadata = false;
    std::string shard;
    BatchShard share {};
    std::string filesFrom;
    std::string manifest;
    bool resume = false;
    int jobs = defaultBatchJobs();
};

struct RuleName {
    const char* name;
    BatchOption option;
};
constexpr RuleName kRules[] = {
    { "stretch", kStretchToFit },
    { "center-horizontal", kCenterHorizontal },
    { "center-vertical", kCenterVertical },
    { "left", kPositionLeft },
    { "right", kPositionRight },
    { "top", kPositionTop },
    { "bottom", kPositionBottom },
    { "as-set", kAsSetInAlignWindow },
};

// Checks each comma-separated rule of `list` in order; false names the unknown rule in `bad`.
bool addRules(const std::string& list, BatchOptions& options, std::string& bad)
{
    size_t start = 0;
    while (start <= list.size()) {
        const size_t comma = std::min(list.find(',', start), list.size());
        const std::string rule = list.substr(start, comma - start);
        bool known = false;
        for (const RuleName& r : kRules)
            if (rule == r.name) {
                setBatchOption(options, r.option, true);
                known = true;
            }
        if (!known) {
            bad = rule;
            return false;
        }
        start = comma + 1;
    }
    return true;
}

// Reads the command line into `request` and `options`; an exit code when the command should end
// here.
std::optional<int> parse(int argc, char** argv, BatchRequest& request, BatchOptions& options)
{
    CLI::App app("Watermarks every bmp, jpg (jpeg, jpe, jfif), png, tif (tiff), tga and pcx file of\n"
                 "INPUT_DIR with the layout's first source and writes the results under their lower-case\n"
                 "names into OUTPUT_DIR.",
        "tessary-cli batch");
    app.footer(kBatchFooter);
    app.add_option("LAYOUT", request.layoutPath, "the layout file (JSON)")->required();
    app.add_option("INPUT_DIR", request.inputDir, "the folder of the images (or --files-from)");
    app.add_option("-o,--output", request.outputDir, "the folder to write the results into")
        ->type_name("OUTPUT_DIR")
        ->check(notAnOption())
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    // One value each time it is given, so that a rule never takes INPUT_DIR along.
    app.add_option("-p,--position", request.positions, "where the watermark goes, comma-separated or repeated")
        ->type_name("RULE[,RULE...]")
        ->allow_extra_args(false);
    app.add_flag("-q,--quiet", request.quiet, "no progress bars");
    app.add_flag("--strip-metadata", request.stripMetadata, "write the results without their files' metadata");
    app.add_option("--shard", request.shard,
           "write only share K of N: the files at places K, K + N, K + 2N... of the sorted list")
        ->type_name("K/N")
        ->check(notAnOption());
    app.add_option("--files-from", request.filesFrom,
           "watermark the files LIST names, one path per line (- for standard input), instead of INPUT_DIR")
        ->type_name("LIST")
        ->check(CLI::Validator(
            [](std::string& value) { return value == "-" ? std::string() : notAnOption()(value); }, ""));
    app.add_option("--manifest", request.manifest,
           "append one JSON line per file as it ends (input, output, status, reason, bytes, seconds)")
        ->type_name("FILE")
        ->check(notAnOption());
    app.add_option("-j,--jobs", request.jobs,
           "merge N files at once, each on a thread of its own (default: the number of cores); the\n"
           "results are the same bytes")
        ->type_name("N")
        ->check(CLI::Range(1, kMaxBatchJobs));
    app.add_flag("--resume", request.resume,
        "pass over every file the manifest records done whose result exists (needs --manifest)");
    if (const std::optional<int> exit = parseCommandLine(app, argc, argv))
        return exit;
    if (request.resume && request.manifest.empty())
        return commandLineError(app, "--resume needs --manifest FILE");
    if (request.inputDir.empty() == request.filesFrom.empty())
        return commandLineError(app, "give INPUT_DIR or --files-from LIST, one of the two");
    if (!request.shard.empty()) {
        const std::optional<BatchShard> shard = parseBatchShard(request.shard);
        if (!shard)
            return commandLineError(app, "--shard takes K/N with 1 <= K <= N, not \"" + request.shard + "\"");
        request.share = *shard;
    }
    for (const std::string& list : request.positions) {
        std::string bad;
        if (!addRules(list, options, bad))
            return commandLineError(app, "unknown position rule \"" + bad + "\"");
    }
    if (request.outputDir.empty())
        return commandLineError(app, "no output directory given (-o OUTPUT_DIR)");
    return std::nullopt;
}

// The non-empty lines of `list` ("-": standard input); false when it cannot be read.
bool readPathList(const std::string& list, std::vector<std::string>& paths)
{
    std::ifstream file;
    if (list != "-") {
        file.open(list);
        if (!file)
            return false;
    }
    std::istream& in = list == "-" ? std::cin : file;
    std::string line;
    while (std::getline(in, line))
        if (!line.empty())
            paths.push_back(line);
    if (in.bad()) {
        errno = EIO;
        return false;
    }
    return true;
}

// One line per file while the bars are shown.
class FileAnnouncer final : public BatchListener {
public:
    explicit FileAnnouncer(TerminalPlatform& platform)
        : platform_(platform)
    {
    }
    void fileStarted(int index, int count, const BatchFile& file) override
    {
        platform_.announce("[" + std::to_string(index + 1) + "/" + std::to_string(count) + "] " + file.name);
    }
    void fileFinished(int, int, const BatchFile&, bool) override { }

private:
    TerminalPlatform& platform_;
};
}

int runBatch(int argc, char** argv)
{
    BatchRequest request;
    BatchOptions options {};
    if (const std::optional<int> exit = parse(argc, argv, request, options))
        return *exit;
    const std::optional<MergeLayout> layout = readCommandLayout(request.layoutPath, "batch");
    if (!layout)
        return kExitUsageError;
    if (layout->sources.size() > 2) {
        std::fputs(
            "tessary-cli batch: sources: a batch layout holds the watermark and at most source 2\n", stderr);
        return kExitUsageError;
    }
    // The run makes OUTPUT_DIR before it lists INPUT_DIR: a wrong INPUT_DIR must not leave an
    // empty folder behind.
    std::vector<BatchFile> listed;
    if (!request.filesFrom.empty()) {
        std::vector<std::string> paths;
        if (!readPathList(request.filesFrom, paths)) {
            std::fprintf(stderr, "tessary-cli batch: --files-from \"%s\": %s\n", request.filesFrom.c_str(),
                std::strerror(errno));
            return kExitUsageError;
        }
        ListedPlan plan = planListedOutputs(std::move(paths), request.outputDir);
        if (!plan.refusal.empty()) {
            std::fprintf(stderr, "tessary-cli batch: --files-from: nothing was written:\n%s\n", plan.refusal.c_str());
            return kExitUsageError;
        }
        if (plan.files.empty()) {
            std::fprintf(stderr, "tessary-cli batch: --files-from \"%s\" names no file\n", request.filesFrom.c_str());
            return kExitFailed;
        }
        listed = std::move(plan.files);
    } else {
        std::vector<std::string> images;
        if (!listBatchImages(request.inputDir, images) || images.empty()) {
            std::fprintf(stderr, "tessary-cli batch: \"%s\": %s\n", request.inputDir.c_str(), kImageFilesNotFound);
            return kExitFailed;
        }
    }

    MergeWorkspace ws;
    TerminalPlatform platform(request.quiet);
    auto mark = std::make_unique<VIrorozIzi>();
    VIrorozIzi& watermark = *mark;
    ws.documents[0] = std::move(mark);
    ws.sourceCount = 1;
    const LayoutSource& w = layout->sources[0];
    // The watermark is read as its layout says; the pictures of the folder are no part of the
    // layout and are read as the program reads pictures now (transparency kept, turned upright).
    watermark.loadOptions = w.loadOptions;
    platform.announce("Loading " + w.file);
    if (!loadImageFile(watermark, w.file, platform)) {
        std::fprintf(stderr, "tessary-cli batch: cannot load the watermark \"%s\"\n", w.file.c_str());
        return kExitFailed;
    }
    for (size_t slot = 0; slot < layout->sources.size(); ++slot)
        placeLayoutSource(ws, slot, layout->sources[slot]);
    applyTargetSettings(ws, *layout);

    // The manifest says which layout and options made its results: a resumed run must use the
    // same, or its files would not match those of the run it finishes.
    BatchManifest manifest;
    if (!request.manifest.empty()) {
        std::ifstream layoutFile(request.layoutPath, std::ios::binary);
        std::string identity((std::istreambuf_iterator<char>(layoutFile)), std::istreambuf_iterator<char>());
        for (const std::string& rule : request.positions)
            identity += "\nposition " + rule;
        identity += request.stripMetadata ? "\nstrip-metadata" : "\nkeep-metadata";
        switch (manifest.open(request.manifest, batchLayoutHash(identity), request.resume)) {
        case BatchManifest::Opened::Ok:
            break;
        case BatchManifest::Opened::CannotOpen:
            std::fprintf(stderr, "tessary-cli batch: --manifest \"%s\": %s\n", request.manifest.c_str(), std::strerror(errno));
            return kExitUsageError;
        case BatchManifest::Opened::OtherLayout:
            std::fprintf(stderr,
                "tessary-cli batch: --manifest \"%s\" records a run with another layout or other options;"
                " give the same ones, or another manifest\n",
                request.manifest.c_str());
            return kExitUsageError;
        }
    }
    BatchSettings settings { request.inputDir, request.outputDir, options, layout->mergeType };
    settings.manifest = request.manifest.empty() ? nullptr : &manifest;
    settings.keepMetadata = !request.stripMetadata;
    settings.shard = request.share;
    settings.jobs = request.jobs;
    settings.listedFiles = std::move(listed);
    // SIGINT, SIGTERM or SIGHUP: the files in hand are finished and recorded, then the run ends by
    // that signal (a second one ends it at once).
    finishWorkOnFirstSignal();
    settings.stopRequested = [] { return signalReceived() != 0; };
    FileAnnouncer announcer(platform);
    const BatchSummary summary = runBatchMerge(ws, settings, platform, &announcer);
    if (!summary.started)
        return kExitFailed;
    std::string text = batchSummaryText(summary, request.outputDir);
    // No Esc stops a run here: a signal did.
    if (const int signal = signalReceived(); signal != 0 && summary.aborted)
        text.replace(0, std::strlen(kBatchStopped),
            std::string("Batch merging was stopped by SIG") + sigabbrev_np(signal) + ".");
    const bool clean = !summary.aborted && summary.failed.empty();
    if (clean && !request.quiet)
        std::fprintf(stderr, "%s\n", text.c_str());
    else if (!clean)
        std::fprintf(stderr, "tessary-cli batch: %s\n", text.c_str());
    if (const int signal = signalReceived())
        endBySignal(signal);
    return clean ? 0 : kExitFailed;
}

} // namespace tessary::cli
