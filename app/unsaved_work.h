#pragma once
#include "app/workspace_values.h"
#include "sources/stored_text.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tessary {

class MergeWorkspace;
class Platform;

// What an arrangement file keeps of the workspace: each loaded source's kind, file and text,
// and the placements and merge settings.
struct ArrangementState {
    struct Source {
        int32_t kind = 0;
        std::string file;
        StoredText text;
        friend bool operator==(const Source&, const Source&) = default;
    };
    std::vector<Source> sources;
    WorkspaceValues values;
    friend bool operator==(const ArrangementState&, const ArrangementState&) = default;
};

ArrangementState arrangementStateOf(const MergeWorkspace& workspace);

// What the files the user last wrote or opened keep: the target generation Save As last wrote
// whole (0: none), the arrangement last saved or opened, and how many placement and setting
// changes the history had made by then.
struct KeptWork {
    uint64_t savedTargetGeneration = 0;
    ArrangementState arrangement;
    uint64_t arrangementChanges = 0;
};

// The whole target now on show was written by Save As (a file or every tile).
void markTargetSaved(MergeWorkspace& workspace);
// The workspace's sources, placements and settings are now those of an arrangement file.
void markArrangementKept(MergeWorkspace& workspace);

// What ending the program now would lose.
struct UnsavedWork {
    // A merged target that Save As has not written since it was made.
    bool target = false;
    // Placements or merge settings changed by hand since the last Save or Open Arrangement and
    // not taken back since. Sources merely opened or closed do not count: opening them again is
    // no work lost.
    bool arrangement = false;
    // Numbers of the sources changed in their windows (corrections, area tools): no file keeps
    // those changes.
    std::vector<int> editedSources;

    bool any() const { return target || arrangement || !editedSources.empty(); }
};

UnsavedWork unsavedWork(const MergeWorkspace& workspace);

// The question File > Exit asks, listing `lost`.
std::string exitQuestion(const UnsavedWork& lost);
// Asks that question when something would be lost; true when the program may end.
bool mayExit(const MergeWorkspace& workspace, Platform& platform);
// Asks before source `number` is closed when its window changed it; true when it may close.
bool mayCloseSource(const MergeWorkspace& workspace, Platform& platform, int number);

} // namespace tessary
