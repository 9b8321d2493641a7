#include "app/unsaved_work.h"

#include "app/platform.h"
#include "app/workspace.h"
#include "sources/source_doc.h"

namespace tessary {

ArrangementState arrangementStateOf(const MergeWorkspace& workspace)
{
    ArrangementState state;
    for (const auto& doc : workspace.documents) {
        if (!doc)
            continue;
        ArrangementState::Source source;
        source.kind = doc->sourceKind;
        if (doc->sourceKind == kSourceImageFile)
            source.file = doc->filePath;
        if (doc->sourceKind == kSourceText)
            source.text = storedTextOf(*doc);
        state.sources.push_back(std::move(source));
    }
    state.values = captureValues(workspace);
    return state;
}

void markTargetSaved(MergeWorkspace& workspace)
{
    workspace.keptWork.savedTargetGeneration = workspace.targetDoc.generations;
}

void markArrangementKept(MergeWorkspace& workspace)
{
    workspace.keptWork.arrangement = arrangementStateOf(workspace);
    workspace.keptWork.arrangementChanges = workspace.history.arrangementChanges();
}

UnsavedWork unsavedWork(const MergeWorkspace& workspace)
{
    UnsavedWork lost;
    const CDestdoc& target = workspace.targetDoc;
    // A stale target cannot be saved any more, and regenerating it loses nothing.
    lost.target = target.generated == 1 && target.targetImage
        && target.generations != workspace.keptWork.savedTargetGeneration;
    // Changes made by hand and since taken back (undone, or the sources closed) lose nothing.
    const KeptWork& kept = workspace.keptWork;
    lost.arrangement = workspace.sourceCount > 0
        && workspace.history.arrangementChanges() != kept.arrangementChanges
        && arrangementStateOf(workspace) != kept.arrangement;
    for (const auto& doc : workspace.documents)
        if (doc && doc->editedInWindow)
            lost.editedSources.push_back(doc->number());
    return lost;
}

namespace {
std::string numberList(const std::vector<int>& numbers)
{
    std::string text;
    for (size_t i = 0; i < numbers.size(); ++i) {
        if (i > 0)
            text += i + 1 == numbers.size() ? " and " : ", ";
        text += std::to_string(numbers[i]);
    }
    return text;
}
}

std::string exitQuestion(const UnsavedWork& lost)
{
    std::string text = "Exiting now loses:";
    if (lost.target)
        text += "\n- the merged target, not saved since it was made (Save As keeps it)";
    if (lost.arrangement)
        text += "\n- the placements and settings changed since the last Save Arrangement (Save Arrangement "
                "keeps them)";
    if (!lost.editedSources.empty())
        text += std::string("\n- the changes made in the window") + (lost.editedSources.size() > 1 ? "s" : "")
            + " of source" + (lost.editedSources.size() > 1 ? "s " : " ") + numberList(lost.editedSources)
            + " (no file keeps them)";
    return text;
}

bool mayExit(const MergeWorkspace& workspace, Platform& platform)
{
    const UnsavedWork lost = unsavedWork(workspace);
    if (!lost.any())
        return true;
    return platform.messageBox(exitQuestion(lost), MessageIcon::Warning, MessageButtons::ExitAnywayCancel)
        == MessageAnswer::ExitAnyway;
}

bool mayCloseSource(const MergeWorkspace& workspace, Platform& platform, int number)
{
    const VIrorozIzi* doc = number >= 1 && number <= kMaxSources ? workspace.documents[size_t(number - 1)].get()
                                                                  : nullptr;
    if (!doc || !doc->editedInWindow)
        return true;
    return platform.messageBox("Close source " + std::to_string(number) + "? The changes made in its window will be lost.",
               MessageIcon::Question, MessageButtons::YesNo)
        == MessageAnswer::Yes;
}

} // namespace tessary
