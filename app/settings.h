#pragma once
#include <string>

namespace tessary::settings {

// Section and value names of the per-user settings.
inline const std::string kSection = "Configure";
inline const std::string kLastOpenDirectory = "Last Open Directory";
inline const std::string kLastOpenExtension = "Last Open Extension";
inline const std::string kLastSaveDirectory = "Last Save Directory";
inline const std::string kLastSaveExtension = "Last Save Extension";
inline const std::string kNudgeFactorX = "Nudge Factor X";
inline const std::string kNudgeFactorY = "Nudge Factor Y";
inline const std::string kSnapMove = "Snap move";
inline const std::string kFlyingTips = "flying tips";
// Megabytes of images the undo history keeps at most (History::kBudgetMegabytes gives its range).
inline const std::string kUndoMemory = "Undo Memory MB";
// 1: the alpha stored in picture files becomes the source's transparency; 0: files load opaque.
inline const std::string kFileTransparency = "Use File Transparency";
// Whether Save As keeps a source's metadata (kKeepMetadataRange, output/image_metadata.h), and
// whether Batch Merging keeps each picture's own.
inline const std::string kKeepMetadata = "Keep Metadata";
inline const std::string kBatchKeepMetadata = "Batch Keep Metadata";
// The Collage dialog's columns, gaps and "Keep each picture's proportions" (align/collage.h).
inline const std::string kCollageColumns = "Collage Columns";
inline const std::string kCollageGapX = "Collage Gap X";
inline const std::string kCollageGapY = "Collage Gap Y";
inline const std::string kCollageKeepProportions = "Collage Keep Proportions";
// The Batch Merging dialog between openings: its place (Qt's window geometry, base64), its eight
// boxes (kBatchOptionBits), the merge type Blend chose and the folder results last went to.
inline const std::string kBatchPosition = "Batch Position";
inline const std::string kBatchOptions = "Batch Options";
inline const std::string kBatchMergeType = "Batch Merge Type";
inline const std::string kBatchTargetFolder = "Batch Target Folder";
inline const std::string kRecentFileSection = "Recent File List";

} // namespace tessary::settings
