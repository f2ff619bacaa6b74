/*
 * Checks the file dialogs' filters, the paths they return and the ways in which they end without a
 * file. The dialog functions block until their dialog is closed, so each test that needs a user
 * first schedules the user's actions with inDialog() and only then makes the call. A cancelled or
 * failed dialog shows as an empty result.
 */
#include "utils/file_dialog.h"

#include "sdk/runtime/dirs.h"
#include "tests/support/testing.h"
#include "utils/file_filters.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QTimer>

using namespace Testing;
using testing::ElementsAre;

namespace {

/// Plays the user in the next file dialog.
void inDialog(const std::function<void(QFileDialog&)>& act)
{
    // Fires in the event loop that the modal dialog runs, so it must be set up before the blocking
    // call. The action is copied, as this function has returned by then.
    QTimer::singleShot(0, [act] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_TRUE(dialog);
        act(*dialog);
    });
}

} // namespace

TEST(FileFilters, DefaultIndexIsTheFirstEntryThatShowsTheSuffix)
{
    const QString filters = KUtils::getFileDialogFilters();
    EXPECT_TRUE(
        filters.startsWith("All Files(*.*)|*.*|Normal Files(Ulvex/Word Files;Tabrin/Excel Files;"
                           "Slidro/PowerPoint Files;Pdf Files)|*.ulx; *.ult;"));

    // The index counts from 1, and entry 1, All Files, is also the answer for a suffix that no
    // entry lists. Matching is case-sensitive: "docx" gives 3 but "DOCX" gives 1.
    const std::pair<QString, QString> cases[] = {{"docx", "3"}, {"xlsb", "4"}, {"mht", "6"},
                                                 {"html", "7"}, {"pdf", "9"},  {"accdb", "14"},
                                                 {"DOCX", "1"}, {" ", "1"},    {"zip", "1"}};
    for (const auto& [suffix, index] : cases)
        EXPECT_EQ(KUtils::getDefaultFilterIndex(filters, suffix), index) << qPrintable(suffix);
}

TEST(FileDialog, SelectsSeveralFilesAlsoOnesWithoutASuffix)
{
    const QString notes = writeFile(host().path("notes"));
    const QString photo = writeFile(host().path("a.png"));
    inDialog([](QFileDialog& dialog) {
        EXPECT_THAT(dialog.nameFilters(), ElementsAre("All Files (*)"));
        dialog.findChild<QLineEdit*>("fileNameEdit")->setText(R"("notes" "a.png")");
        // accept() is protected in QFileDialog but public in QDialog. The call is virtual, so the
        // file dialog's own version still runs.
        static_cast<QDialog&>(dialog).accept();
    });

    EXPECT_THAT(KUtils::showUploadFileDialog(nullptr, nullptr), ElementsAre(notes, photo));
}

TEST(FileDialog, SaveProposesTheNameAndItsFilter)
{
    inDialog([](QFileDialog& dialog) {
        EXPECT_EQ(dialog.selectedNameFilter(), "Pdf Files (*.pdf)");
        static_cast<QDialog&>(dialog).accept();
    });

    // Only the file name of the given path is kept; the folder /from does not appear in the
    // result.
    EXPECT_EQ(KUtils::showSaveAsFileDialog(nullptr, "/from/a peer.pdf", "0"),
              host().path("a peer.pdf"));
}

TEST(FileDialog, EndsAsCancelledWhenItsParentGoes)
{
    auto* parent = new QWidget;
    // Deletes the parent while the call below is still waiting in the dialog, which has to end
    // with an empty path.
    inDialog([&](QFileDialog&) { delete parent; });

    EXPECT_EQ(KUtils::showSaveAsFileDialog(parent, "a.pdf", "0"), "");
}

TEST(FileDialog, EndsAsCancelledWhenTheAddonLacksItsExport)
{
    zvort::dirs::setLayout(
        {.installRoot = host().path("suite"), .frameworks = host().path("suite")});
    const QString library = host().path("suite/addons/zvocloudfiledialog/libzvocloudfiledialog.so");
    // The content is a real library, but another addon's, so the file is there and the expected
    // function is not.
    writeFile(library,
              readFile(builtPath("lib/addons/zvoulvexcloudmodule/libzvoulvexcloudmodule.so")));

    EXPECT_EQ(KUtils::findCloudFileDialogLibPath(), library);
    EXPECT_TRUE(KUtils::showUploadFileDialog(nullptr, nullptr).isEmpty());
}
