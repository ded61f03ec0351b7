#pragma once

#include <QWidget>

class Settings;

// The settings dialog's page "其他": the program's own settings, written to Config.ini by the
// dialog's "确 定" only, so "取 消" leaves them as they were. The translation service key is a
// secret: shown masked and never logged, and Config.ini is kept readable by its owner only once
// it holds one.
class OtherSettingsPage : public QWidget {
    Q_OBJECT
  public:
    explicit OtherSettingsPage(Settings& settings, QWidget* parent = nullptr);

    // Fills the controls from Config.ini (every showing of the dialog).
    void load();
    // Writes the values that differ from Config.ini.
    void store();

  private:
    void storeApiKey(const QString& key);

    Settings& settings_;
};
