/*
 * Tests TOutDirForm, the folder chooser dialog, with a Settings file kept in a temporary folder
 * and ScriptedDialogs collecting any messages, as well as how OutputLocation normalises the stored
 * location. The form opens at folder "a"; accepting writes VoiceOut/OutPath, with a trailing
 * slash, only when another folder was chosen, and the new-folder button creates numbered folders
 * under the current one.
 */
#include "components/OutputLocation.h"
#include "components/TOutDirForm.h"
#include "core/Settings.h"
#include "support/ScriptedDialogs.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

namespace {

class OutDirFormTest : public ::testing::Test {
  protected:
    QString stored() const { return settings.readString("VoiceOut", "OutPath", "<none>"); }
    // Creates the folder before returning its path; form uses this in its initializer, so dir must
    // be declared before form.
    QString folder(const QString& name) const {
        QDir(dir.path()).mkpath(name);
        return dir.path() + "/" + name;
    }
    void showForm() {
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    }

    QTemporaryDir dir;
    Settings settings{dir.path() + "/Config.ini"};
    ScriptedDialogs dialogs;
    TOutDirForm form{settings, dialogs, folder("a"), nullptr};
};

TEST_F(OutDirFormTest, OpensAtTheLocationAndStoresOnlyAnotherChoice) {
    showForm();
    EXPECT_EQ(form.windowTitle(), "输出位置");
    EXPECT_EQ(form.selectedFolder(), dir.path() + "/a");

    // Accepting the folder it opened at is the same as cancelling.
    form.sBitBtn1Click();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.result(), QDialog::Rejected);
    EXPECT_EQ(form.chosen(), "");
    EXPECT_EQ(stored(), "<none>");

    showForm();
    form.selectFolder(folder("b"));
    form.sBitBtn1Click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    // The chosen folder gains a trailing slash both in chosen() and in the settings.
    EXPECT_EQ(form.chosen(), dir.path() + "/b/");
    EXPECT_EQ(stored(), dir.path() + "/b/");
    EXPECT_TRUE(dialogs.asked().empty());
}

TEST_F(OutDirFormTest, AcceptWithoutAFolderAsksForOne) {
    showForm();
    // With no current folder, accepting keeps the dialog open and shows a message.
    form.tree()->setCurrentIndex({});
    form.sBitBtn1Click();
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(dialogs.messageTexts(), QStringList{"请选择一个文件夹！"});
    EXPECT_EQ(stored(), "<none>");
}

TEST_F(OutDirFormTest, NewFolderTakesTheNextFreeNumber) {
    showForm();
    // The first click creates a/新建文件夹1 under the opening folder; the second, with "a" chosen
    // again, takes the next number, and the new folder becomes the selection.
    form.sBitBtn3Click();
    form.selectFolder(dir.path() + "/a");
    form.sBitBtn3Click();
    EXPECT_TRUE(QFileInfo(dir.path() + "/a/新建文件夹1").isDir());
    EXPECT_TRUE(QFileInfo(dir.path() + "/a/新建文件夹2").isDir());
    EXPECT_EQ(form.selectedFolder(), dir.path() + "/a/新建文件夹2");
    EXPECT_TRUE(dialogs.asked().empty());
}

TEST_F(OutDirFormTest, NewFolderUnderAFileIsRefused) {
    showForm();
    const QString gone = folder("gone");
    form.selectFolder(gone);
    // The folder shown is replaced by a file before the learner asks for a new folder in it.
    ASSERT_TRUE(QDir(gone).removeRecursively());
    // A plain file now stands at the shown folder's path, so no folder can be created inside it.
    QFile file(gone);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    form.sBitBtn3Click();
    EXPECT_EQ(dialogs.messageTexts(), QStringList{"文件夹 " + gone + "/新建文件夹1 不能创建！"});
    EXPECT_TRUE(QFileInfo(gone).isFile());
}

// The folders above the location are listed by a worker after the dialog shows; the location
// must still be in view once they are all in.
TEST(OutDirFormScrollTest, LocationStaysInViewAsTheTreeFills) {
    QTemporaryDir dir;
    // 300 sibling folders f000..f299 make a long tree, with the target far down under f250.
    for (int i = 0; i < 300; ++i)
        QDir(dir.path()).mkpath(QStringLiteral("f%1").arg(i, 3, 10, QChar('0')));
    const QString target = dir.path() + "/f250/inner";
    QDir().mkpath(target);
    Settings settings(dir.path() + "/Config.ini");
    ScriptedDialogs dialogs;
    TOutDirForm form(settings, dialogs, target, nullptr);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    QTreeView* tree = form.tree();
    const auto inView = [&] {
        const QModelIndex current = tree->currentIndex();
        return current.isValid() && tree->viewport()->rect().contains(tree->visualRect(current));
    };
    const auto listed = [&] {
        // The current index is "inner", so its grandparent is the temporary folder; 300 rows there
        // means every sibling is listed.
        return tree->model()->rowCount(tree->currentIndex().parent().parent()) >= 300;
    };
    EXPECT_TRUE(QTest::qWaitFor([&] { return listed() && inView(); }, 10000));
    // Further event rounds give late updates the chance to scroll the location away.
    for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
    EXPECT_EQ(form.selectedFolder(), target);
    EXPECT_TRUE(inView());
}

TEST(OutputLocationTest, StoredLocationAlwaysEndsWithASeparator) {
    QTemporaryDir dir;
    Settings settings(dir.path() + "/Config.ini");
    // Fresh settings give the default location.
    EXPECT_EQ(OutputLocation::stored(settings), OutputLocation::defaultLocation());
    // One default, whether the settings are new or carry the old Windows default.
    EXPECT_EQ(OutputLocation::defaultLocation(), QDir::homePath() + "/Vocalo西班牙语MP3/");

    struct Case {
        QString written;
        QString read;
    };
    // A missing trailing slash is added, "/" stays as it is, and the old Windows default maps to
    // the home-folder default.
    const QList<Case> cases = {
        {"/srv/mp3", "/srv/mp3/"},
        {"/srv/mp3/", "/srv/mp3/"},
        {"/", "/"},
        {"C:\\Vocalo西班牙语MP3\\", QDir::homePath() + "/Vocalo西班牙语MP3/"},
    };
    for (const Case& c : cases) {
        settings.writeString("VoiceOut", "OutPath", c.written);
        EXPECT_EQ(OutputLocation::stored(settings), c.read) << c.written.toStdString();
    }
}

}  // namespace
