// What ending the program would lose: the target not saved since it was made, placements and
// settings changed since the arrangement was kept, and sources changed in their windows.
#include "app/unsaved_work.h"

#include "align/mark_target_stale.h"
#include "align/placed_sources.h"
#include "app/edit_path.h"
#include "merge/generate_target.h"

#include <gtest/gtest.h>

namespace tessary {
namespace {

using testing::PlacedSources;

class UnsavedWorkTest : public ::testing::Test {
protected:
    PlacedSources p;
    MergeWorkspace& ws = p.ws;
    void SetUp() override
    {
        p.add(40, 30);
        p.add(30, 20, 10, 0);
        p.ready(1);
        // A current target that no generation made: the test generates its own.
        ws.targetDoc.generated = 0;
    }
    void move(int32_t dx)
    {
        WorkspaceValues v = captureValues(ws);
        v.placement[1].posX += dx;
        ASSERT_TRUE(editValues(ws, p.platform, "Move", v));
    }
    void generate() { ASSERT_TRUE(generateTarget(ws, p.platform)); }
};

TEST_F(UnsavedWorkTest, SourcesOpenedButNotWorkedOnLoseNothing)
{
    EXPECT_FALSE(unsavedWork(ws).any());
    EXPECT_TRUE(mayExit(ws, p.platform));
    EXPECT_TRUE(mayCloseSource(ws, p.platform, 1));
    EXPECT_TRUE(p.platform.messages.empty());
}

TEST_F(UnsavedWorkTest, TheTargetIsLostUntilSaveAsWritesIt)
{
    generate();
    EXPECT_TRUE(unsavedWork(ws).target);
    markTargetSaved(ws);
    EXPECT_FALSE(unsavedWork(ws).target);
    // A new target is another picture, not yet saved.
    generate();
    EXPECT_TRUE(unsavedWork(ws).target);
    // A stale target cannot be saved and is made again from the arrangement: nothing to keep.
    markTargetStale(ws);
    EXPECT_FALSE(unsavedWork(ws).target);
}

TEST_F(UnsavedWorkTest, PlacementChangesAreLostUntilTheArrangementKeepsThem)
{
    move(5);
    EXPECT_TRUE(unsavedWork(ws).arrangement);
    markArrangementKept(ws);
    EXPECT_FALSE(unsavedWork(ws).arrangement);

    move(7);
    EXPECT_TRUE(unsavedWork(ws).arrangement);
    // Undone, the arrangement is the one the file keeps again; redone, it is not.
    ASSERT_TRUE(undoEdit(ws, p.platform));
    EXPECT_FALSE(unsavedWork(ws).arrangement);
    ASSERT_TRUE(redoEdit(ws, p.platform));
    EXPECT_TRUE(unsavedWork(ws).arrangement);

    // Undoing a change the file kept loses that file's arrangement too.
    markArrangementKept(ws);
    ASSERT_TRUE(undoEdit(ws, p.platform));
    EXPECT_TRUE(unsavedWork(ws).arrangement);

    // A merge setting counts as much as a placement.
    markArrangementKept(ws);
    WorkspaceValues v = captureValues(ws);
    v.marginX = 12;
    ASSERT_TRUE(editValues(ws, p.platform, "Set Margins", v));
    EXPECT_TRUE(unsavedWork(ws).arrangement);
}

TEST_F(UnsavedWorkTest, ChangesMadeInWindowsAreNamedBySource)
{
    ws.source(2)->editedInWindow = true;
    EXPECT_EQ(unsavedWork(ws).editedSources, std::vector<int> { 2 });
    // No question for a source its window left alone.
    EXPECT_TRUE(mayCloseSource(ws, p.platform, 1));
    p.platform.expectMessage("Close source 2? The changes made in its window will be lost.", MessageAnswer::No);
    EXPECT_FALSE(mayCloseSource(ws, p.platform, 2));
    EXPECT_EQ(p.platform.messages.back().buttons, MessageButtons::YesNo);
    p.platform.expectMessage("Close source 2? The changes made in its window will be lost.", MessageAnswer::Yes);
    EXPECT_TRUE(mayCloseSource(ws, p.platform, 2));
}

TEST_F(UnsavedWorkTest, ExitAsksOnceListingEverythingAndCancelKeepsTheProgram)
{
    // Moved, then merged: a move after the merge would leave the target stale, nothing to keep.
    move(5);
    generate();
    ws.source(1)->editedInWindow = true;
    ws.source(2)->editedInWindow = true;
    const std::string question = "Exiting now loses:"
                                 "\n- the merged target, not saved since it was made (Save As keeps it)"
                                 "\n- the placements and settings changed since the last Save Arrangement (Save "
                                 "Arrangement keeps them)"
                                 "\n- the changes made in the windows of sources 1 and 2 (no file keeps them)";
    EXPECT_EQ(exitQuestion(unsavedWork(ws)), question);
    p.platform.expectMessage(question, MessageAnswer::Cancel);
    EXPECT_FALSE(mayExit(ws, p.platform));
    EXPECT_EQ(p.platform.messages.back().buttons, MessageButtons::ExitAnywayCancel);
    p.platform.expectMessage(question, MessageAnswer::ExitAnyway);
    EXPECT_TRUE(mayExit(ws, p.platform));

    // Only what would be lost is listed.
    UnsavedWork one;
    one.editedSources = { 3 };
    EXPECT_EQ(exitQuestion(one), "Exiting now loses:\n- the changes made in the window of source 3 (no file keeps them)");
}

} // namespace
} // namespace tessary
