#pragma once

#include <QWidget>

class Settings;

// The settings dialog's page "其他": the program's own settings, each written to Config.ini as
// soon as it changes. The translation service key is a secret: shown masked and never logged,
// and Config.ini is kept readable by its owner only once it holds one.
class OtherSettingsPage : public QWidget {
    Q_OBJECT
  public:
    explicit OtherSettingsPage(Settings& settings, QWidget* parent = nullptr);

    // Fills the controls from Config.ini (every showing of the dialog).
    void load();

  private:
    void storeApiKey(const QString& key);

    Settings& settings_;
};
