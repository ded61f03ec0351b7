#pragma once

#include <QString>
#include <optional>

// Every question the program asks the learner goes through this service: message boxes,
// a text prompt and the file and folder choosers. The program installs the Qt dialogs;
// tests install a scripted implementation that records each question and answers it.
class Dialogs {
  public:
    enum class Icon { None, Information, Warning, Error, Question };
    // Buttons combine as flags; message() returns the one pressed.
    enum Button { Ok = 0x1, Cancel = 0x2, Yes = 0x4, No = 0x8 };

    struct Message {
        QString caption;
        QString text;
        Icon icon = Icon::Information;
        int buttons = Ok;
        bool topmost = false;
    };
    struct FileRequest {
        QString title;
        QString folder;
        QString defaultName;  // save only
        QString filter;       // "Excel 文件 (*.xls *.xlsx)"
        // Save only: false when the caller asks its own question about an existing file.
        bool confirmOverwrite = true;
    };

    virtual ~Dialogs() = default;

    virtual int message(const Message& message) = 0;
    // The entered text, or nothing when cancelled.
    virtual std::optional<QString> prompt(const QString& title, const QString& label,
                                          const QString& initial) = 0;
    // The chosen path, or empty when cancelled.
    virtual QString openFile(const FileRequest& request) = 0;
    virtual QString saveFile(const FileRequest& request) = 0;
    virtual QString chooseFolder(const QString& title, const QString& folder) = 0;

    // The installed service; never null once the program or a test has installed one.
    static Dialogs& instance();
    static void install(Dialogs* dialogs);

    // The usual "提示" box with an information icon and OK.
    static void inform(const QString& text, const QString& caption = QStringLiteral("提示"));
    // A "提示" box with a question icon and Yes/No; true for Yes.
    // Shows a message now on the GUI thread; from another thread it is queued to the GUI thread
    // (workers never show a box themselves) and its answer is not waited for.
    static void showFromAnyThread(const Message& message);
    static bool askYesNo(const QString& text, const QString& caption = QStringLiteral("提示"));
};
