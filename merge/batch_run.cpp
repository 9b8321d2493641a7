#include "merge/batch_run.h"

#include "align/normalise_positions.h"
#include "app/long_operation.h"
#include "image/atomic_file.h"
#include "image/file_failure.h"
#include "merge/batch_platform.h"
#include "merge/generate_target.h"
#include "merge/progress_colours.h"
#include "merge/transform_source.h"
#include "output/write_image_file.h"
#include "sources/load_image_file.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>

namespace tessary {

namespace {

constexpr size_t kMark = 0;
constexpr size_t kFile = 1;

Size sizeOf(const MaskedDib& image)
{
    return { image.width(), std::abs(image.height()) };
}

const char* transformFailure(int result)
{
    switch (result) {
    case kTransformOutOfMemory:
        return kNotEnoughMemoryText;
    case kTransformUnsupported:
        return "the format of this image is not recognised";
    case kTransformRle:
        return "this image is an RLE bitmap, which cannot be handled";
    default:
        return "this image could not be processed";
    }
}

} // namespace

BatchRun::BatchRun(const MergeWorkspace& model, const BatchSettings& settings, BatchPlatform& platform,
    LongOperation& operation, PixelPath path)
    : settings_(settings)
    , platform_(platform)
    , operation_(operation)
    , path_(path)
    , mark_(model.documents[kMark]->image.share())
{
    const CAlignDoc& align = model.alignDoc;
    saved_ = SavedWatermark { align.placement[kMark].posX, align.placement[kMark].posY, align.placement[kMark].scaleX,
        align.placement[kMark].scaleY, align.placement[kFile].posX, align.placement[kFile].posY };
    const VIrorozIzi& mark = *model.documents[kMark];
    markOriginal_ = Size { mark.imageWidth, std::abs(mark.imageHeight) };

    ws_.sourceCount = 2;
    ws_.mergeType = settings.mergeType;
    ws_.biasWeight[kMark] = ws_.biasWeight[kFile] = 100.0 / 2;
    for (size_t place : { kMark, kFile }) {
        ws_.alignDoc.placement[place].topLevel = align.placement[place].topLevel;
        ws_.alignDoc.placement[place].bottomLevel = align.placement[place].bottomLevel;
        ws_.fadeEdge[place] = model.fadeEdge[place];
    }
    ws_.alignDoc.placement[kMark].rotation = align.placement[kMark].rotation;
    ws_.targetDoc.mirrored[kMark] = model.targetDoc.mirrored[kMark];
    ws_.targetDoc.copyTargetSettings(model.targetDoc);
}

BatchRun::Outcome BatchRun::merge(const BatchFile& file, std::string& reason)
{
    platform_.startRecording();
    const Outcome outcome = mergeFile(file, reason);
    if (outcome == Outcome::Failed && reason.empty())
        reason = platform_.recorded();
    platform_.stopRecording();
    // Nothing of this file stays while the next one is loaded.
    ws_.documents[kFile].reset();
    ws_.targetDoc.transformed[kFile] = MaskedDib {};
    ws_.targetDoc.targetImage.reset();
    return outcome;
}

BatchRun::Outcome BatchRun::mergeFile(const BatchFile& file, std::string& reason)
{
    auto doc = std::make_unique<VIrorozIzi>();
    doc->slotIndex = int32_t(kFile);
    doc->loadOptions = ws_.loadOptions;
    if (!loadImageFile(*doc, joinPath(settings_.inputFolder, file.name), platform_))
        return Outcome::Failed;
    ws_.documents[kFile] = std::move(doc);
    // Each file comes in as a new source does: at (0, 0), 100 %, unrotated, not mirrored.
    ws_.alignDoc.placement[kFile].posX = ws_.alignDoc.placement[kFile].posY = 0;
    ws_.alignDoc.placement[kFile].scaleX = ws_.alignDoc.placement[kFile].scaleY = 1024.0;
    ws_.alignDoc.placement[kFile].rotation = 0.0;
    ws_.targetDoc.mirrored[kFile] = 0;
    const int fileResult = transformSource(ws_, platform_, int(kFile) + 1, path_);
    // The decoded original is not needed once it is transformed.
    ws_.documents[kFile]->image = MaskedDib {};
    if (fileResult == kTransformAborted)
        return Outcome::Aborted;
    if (fileResult != kTransformDone) {
        reason = transformFailure(fileResult);
        return Outcome::Failed;
    }
    const Size fileSize = sizeOf(ws_.targetDoc.transformed[kFile]);

    const BatchScale scale = batchWatermarkScale(settings_.options, saved_, markOriginal_, fileSize);
    if (!markReady_ || scale.scaleX != ws_.alignDoc.placement[kMark].scaleX
        || scale.scaleY != ws_.alignDoc.placement[kMark].scaleY) {
        ws_.alignDoc.placement[kMark].scaleX = scale.scaleX;
        ws_.alignDoc.placement[kMark].scaleY = scale.scaleY;
        const Outcome marked = transformMark(reason);
        if (marked != Outcome::Written)
            return marked;
    }
    const BatchPosition at = batchWatermarkPosition(settings_.options, saved_, ws_.alignDoc.placement[kFile].posX,
        ws_.alignDoc.placement[kFile].posY, fileSize, sizeOf(ws_.targetDoc.transformed[kMark]));
    ws_.alignDoc.placement[kMark].posX = at.posX;
    ws_.alignDoc.placement[kMark].posY = at.posY;
    normalisePositions(ws_.alignDoc, ws_.sourceCount);

    // The merge type is set again just before each generation.
    ws_.mergeType = settings_.mergeType;
    if (!generateTarget(ws_, platform_, path_)) {
        if (platform_.quitAnsweredYes())
            return Outcome::Aborted;
        reason = "the target could not be generated";
        return Outcome::Failed;
    }
    const std::string out = joinPath(settings_.targetFolder, file.outputName);
    const ImageMetadata metadata = settings_.keepMetadata
        ? ImageMetadata::readFrom(joinPath(settings_.inputFolder, file.name))
        : ImageMetadata {};
    // The target is not needed once written: its rows are encoded where they lie.
    if (!writeImageFile(std::move(ws_.targetDoc.targetImage), out, metadata)) {
        reason = oneLine(saveFailureText(out, errno));
        return Outcome::Failed;
    }
    return Outcome::Written;
}

BatchRun::Outcome BatchRun::transformMark(std::string& reason)
{
    markReady_ = false;
    MaskedDib& out = ws_.targetDoc.transformed[kMark];
    const int result = transformImage(mark_, ws_.alignDoc.placement[kMark].scaleX, ws_.alignDoc.placement[kMark].scaleY,
        ws_.alignDoc.placement[kMark].rotation, ws_.targetDoc.mirrored[kMark] != 0, operation_, ws_.targetDoc.progress,
        out, path_);
    if (result == kTransformAborted)
        return Outcome::Aborted;
    if (result != kTransformDone) {
        reason = std::string("the watermark: ") + transformFailure(result);
        return Outcome::Failed;
    }
    markReady_ = true;
    return Outcome::Written;
}

FileEnd runOneFile(BatchRun& run, const BatchSettings& settings, const BatchFile& file)
{
    const std::string input = joinPath(settings.inputFolder, file.name);
    const std::string output = joinPath(settings.targetFolder, file.outputName);
    std::error_code missing;
    if (settings.manifest && settings.manifest->done(input) && std::filesystem::exists(output, missing))
        return { FileEnd::DoneBefore, {} };
    const auto start = std::chrono::steady_clock::now();
    FileEnd end { FileEnd::Failed, {} };
    switch (run.merge(file, end.reason)) {
    case BatchRun::Outcome::Aborted:
        return { FileEnd::Aborted, {} };
    case BatchRun::Outcome::Written:
        end.kind = FileEnd::Written;
        break;
    case BatchRun::Outcome::Failed:
        break;
    }
    if (settings.manifest) {
        std::error_code sizeError;
        const uintmax_t bytes = end.kind == FileEnd::Written ? std::filesystem::file_size(output, sizeError) : 0;
        settings.manifest->record(input, output, end.kind == FileEnd::Written, end.reason,
            sizeError ? 0 : uint64_t(bytes),
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return end;
}

} // namespace tessary
