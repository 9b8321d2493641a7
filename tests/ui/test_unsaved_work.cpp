// Exit, the main window's close box and "Close this Source Image" ask before work would be lost,
// and only then: through the real menus, with the program's source windows.
#include "app/unsaved_work.h"
#include "merge/target_commands.h"
#include "source_program.h"

#include <QAction>

using namespace tessary;
using namespace tessary::uitest;

namespace {

const std::string kWindowEditsOfSource1
    = "Exiting now loses:\n- the changes made in the window of source 1 (no file keeps them)";

void trigger(SourceProgram& p, int number, const char* name)
{
    p.frame().activateSourceWindow(number);
    QAction* action = p.sources.window(number)->findChild<QAction*>(name);
    QVERIFY(action);
    action->trigger();
}

} // namespace

class UnsavedWorkTest : public QObject {
    Q_OBJECT
private slots:
    void nothingToLoseClosesAtOnce()
    {
        SourceProgram p;
        QVERIFY(p.addSource(60, 40));
        QVERIFY(p.addSource(50, 40));
        p.frame().show();
        p.app.mainFrame()->actions().exit->trigger();
        QVERIFY(!p.frame().isVisible());
        QVERIFY(p.platform->messages.empty());
    }

    void exitAndTheCloseBoxAskOnceAndCancelKeepsTheProgram()
    {
        SourceProgram p;
        QVERIFY(p.addSource(60, 40));
        QVERIFY(p.addSource(50, 40));
        p.frame().show();
        trigger(p, 1, "grayScale");

        p.platform->expectMessage(kWindowEditsOfSource1, MessageAnswer::Cancel);
        p.app.mainFrame()->actions().exit->trigger();
        QCOMPARE(p.platform->messages.back().buttons, MessageButtons::ExitAnywayCancel);
        QCOMPARE(p.platform->messages.back().icon, MessageIcon::Warning);
        QVERIFY(p.frame().isVisible());
        QCOMPARE(p.frame().closing(), 0);
        QCOMPARE(p.workspace.sourceCount, 2);

        // The window's own close box is the same question.
        p.platform->expectMessage(kWindowEditsOfSource1, MessageAnswer::Cancel);
        QVERIFY(!p.frame().close());
        QVERIFY(p.frame().isVisible());

        p.platform->expectMessage(kWindowEditsOfSource1, MessageAnswer::ExitAnyway);
        p.app.mainFrame()->actions().exit->trigger();
        QVERIFY(!p.frame().isVisible());
        QCOMPARE(p.frame().closing(), 1);
        // Nothing more was asked as the source windows went with the frame.
        QCOMPARE(p.platform->messages.size(), size_t(3));
    }

    void theTargetAsksUntilSaveAsWritesIt()
    {
        SourceProgram p;
        QVERIFY(p.addSource(60, 40));
        QVERIFY(p.addSource(50, 40));
        p.frame().show();
        QVERIFY(generateTargetCommand(p.workspace, *p.platform));
        QCOMPARE(p.workspace.targetDoc.generated, 1);
        const std::string question
            = "Exiting now loses:\n- the merged target, not saved since it was made (Save As keeps it)";
        p.platform->expectMessage(question, MessageAnswer::Cancel);
        p.app.mainFrame()->actions().exit->trigger();
        QVERIFY(p.frame().isVisible());

        p.frame().activateChild(p.app.targetWindow());
        p.platform->saveAnswers.push_back(FileDialogResult { p.folder.filePath("merged.bmp").toStdString(), 1 });
        QAction* saveAs = p.app.targetWindow()->findChild<QAction*>("saveAs");
        QVERIFY(saveAs && saveAs->isEnabled());
        saveAs->trigger();
        p.app.mainFrame()->actions().exit->trigger();
        QVERIFY(!p.frame().isVisible());
        QCOMPARE(p.platform->messages.size(), size_t(1));
    }

    void placementsAskUntilSaveArrangementKeepsThem()
    {
        SourceProgram p;
        QVERIFY(p.addSource(60, 40));
        QVERIFY(p.addSource(50, 40));
        p.frame().show();
        WorkspaceValues v = captureValues(p.workspace);
        v.marginX = 20;
        v.placement[1].posX += 30;
        QVERIFY(editValues(p.workspace, *p.platform, "Move", v));
        const std::string question = "Exiting now loses:\n- the placements and settings changed since the last "
                                     "Save Arrangement (Save Arrangement keeps them)";
        p.platform->expectMessage(question, MessageAnswer::Cancel);
        p.app.mainFrame()->actions().exit->trigger();
        QVERIFY(p.frame().isVisible());

        p.platform->saveAnswers.push_back(FileDialogResult { p.folder.filePath("work").toStdString(), 1 });
        p.app.mainFrame()->actions().saveArrangement->trigger();
        p.app.mainFrame()->actions().exit->trigger();
        QVERIFY(!p.frame().isVisible());
        QCOMPARE(p.platform->messages.size(), size_t(1));
    }

    void closingAnEditedSourceAsksAndNoKeepsIt()
    {
        SourceProgram p;
        QVERIFY(p.addSource(60, 40));
        QVERIFY(p.addSource(50, 40));
        QVERIFY(p.addSource(40, 40));
        trigger(p, 2, "grayScale");
        const std::string question = "Close source 2? The changes made in its window will be lost.";
        p.platform->expectMessage(question, MessageAnswer::No);
        trigger(p, 2, "closeSource");
        SourceProgram::settle();
        QCOMPARE(p.workspace.sourceCount, 3);
        QVERIFY(p.sources.window(2));
        QCOMPARE(p.platform->messages.back().buttons, MessageButtons::YesNo);

        p.platform->expectMessage(question, MessageAnswer::Yes);
        trigger(p, 2, "closeSource");
        SourceProgram::settle();
        QCOMPARE(p.workspace.sourceCount, 2);

        // A source its window left alone closes without a word.
        trigger(p, 2, "closeSource");
        SourceProgram::settle();
        QCOMPARE(p.workspace.sourceCount, 1);
        QCOMPARE(p.platform->messages.size(), size_t(2));
    }
};

QTEST_MAIN(UnsavedWorkTest)
#include "test_unsaved_work.moc"
