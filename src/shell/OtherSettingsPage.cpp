/*
 * Builds a settings page for lenient typing judgement and the reading translation service. The
 * constructor only builds and names the widgets. load and store find the widgets again by those
 * names and move values between them and Settings. store writes a key only when its value differs
 * from what reading the key gives, and passes the API key through storeApiKey, which restricts the
 * settings file to its owner.
 */
#include "shell/OtherSettingsPage.h"

#include "core/Settings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

const QString kReadTran = QStringLiteral("ReadTran");
// The address used when none is stored; it is also shown as the address box's placeholder.
const QString kDefaultUrl = QStringLiteral("http://127.0.0.1:5000");
constexpr int kDefaultTimeoutMs = 15000;

void ownerOnly(const QString& path) {
    // If the file does not exist there is nothing to restrict. storeApiKey calls this again after
    // the write.
    if (QFile::exists(path)) QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
}

}  // namespace

OtherSettingsPage::OtherSettingsPage(Settings& settings, QWidget* parent)
    : QWidget(parent), settings_(settings) {
    setObjectName(QStringLiteral("OtherPage"));
    auto* column = new QVBoxLayout(this);

    auto* judging = new QGroupBox(QStringLiteral("打字练习"));
    auto* judgingRow = new QVBoxLayout(judging);
    auto* lenient = new QCheckBox(QStringLiteral("宽松判定"));
    lenient->setObjectName(QStringLiteral("LenientJudge"));
    judgingRow->addWidget(lenient);
    column->addWidget(judging);

    auto* service = new QGroupBox(QStringLiteral("翻译服务（阅读翻译）"));
    auto* form = new QFormLayout(service);
    auto* kind = new QComboBox;
    kind->setObjectName(QStringLiteral("ServiceKind"));
    kind->addItem(QStringLiteral("LibreTranslate"), QStringLiteral("libretranslate"));
    kind->addItem(QStringLiteral("翻译接口 v2"), QStringLiteral("v2"));
    auto* url = new QLineEdit;
    url->setObjectName(QStringLiteral("ServiceUrl"));
    url->setPlaceholderText(kDefaultUrl);
    auto* key = new QLineEdit;
    key->setObjectName(QStringLiteral("ApiKey"));
    key->setEchoMode(QLineEdit::Password);
    key->setPlaceholderText(QStringLiteral("（无）"));
    auto* timeout = new QSpinBox;
    timeout->setObjectName(QStringLiteral("TimeoutMs"));
    // The timeout ranges from 1 to 120 seconds in 1-second steps. The spin box clamps a stored
    // value outside this range when it is loaded.
    timeout->setRange(1000, 120000);
    timeout->setSingleStep(1000);
    timeout->setSuffix(QStringLiteral(" 毫秒"));
    form->addRow(QStringLiteral("服务类型："), kind);
    form->addRow(QStringLiteral("服务地址："), url);
    form->addRow(QStringLiteral("密钥："), key);
    form->addRow(QStringLiteral("等待时间："), timeout);
    column->addWidget(service);
    column->addStretch(1);
}

void OtherSettingsPage::load() {
    findChild<QCheckBox*>("LenientJudge")
        ->setChecked(settings_.readBool("SystemSet", "LenientJudge", false));
    auto* kind = findChild<QComboBox*>("ServiceKind");
    // An unknown stored kind matches no item's data, so findData gives -1 and the first item is
    // chosen.
    const int at = kind->findData(
        settings_.readString(kReadTran, "ServiceKind", QStringLiteral("libretranslate")));
    kind->setCurrentIndex(at < 0 ? 0 : at);
    findChild<QLineEdit*>("ServiceUrl")
        ->setText(settings_.readString(kReadTran, "ServiceUrl", kDefaultUrl));
    findChild<QLineEdit*>("ApiKey")->setText(settings_.readString(kReadTran, "ApiKey", QString()));
    findChild<QSpinBox*>("TimeoutMs")
        ->setValue(settings_.readInteger(kReadTran, "TimeoutMs", kDefaultTimeoutMs));
}

void OtherSettingsPage::store() {
    const bool lenient = findChild<QCheckBox*>("LenientJudge")->isChecked();
    // The new value is compared with the read value, default included, so an untouched default is
    // never written into the file.
    if (lenient != settings_.readBool("SystemSet", "LenientJudge", false))
        settings_.writeBool("SystemSet", "LenientJudge", lenient);
    // The same changed-only rule is applied to the text settings, each with its own default.
    const auto text = [this](const char* key, const QString& value, const QString& fallback) {
        if (value != settings_.readString(kReadTran, QLatin1String(key), fallback))
            settings_.writeString(kReadTran, QLatin1String(key), value);
    };
    text("ServiceKind", findChild<QComboBox*>("ServiceKind")->currentData().toString(),
         QStringLiteral("libretranslate"));
    // The address is stored trimmed. A blank box differs from kDefaultUrl, so it is stored as an
    // empty address.
    text("ServiceUrl", findChild<QLineEdit*>("ServiceUrl")->text().trimmed(), kDefaultUrl);
    const int timeout = findChild<QSpinBox*>("TimeoutMs")->value();
    if (timeout != settings_.readInteger(kReadTran, "TimeoutMs", kDefaultTimeoutMs))
        settings_.writeInteger(kReadTran, "TimeoutMs", timeout);
    const QString key = findChild<QLineEdit*>("ApiKey")->text();
    // The key is compared untrimmed, and only a changed key reaches storeApiKey.
    if (key != settings_.readString(kReadTran, "ApiKey", QString())) storeApiKey(key);
}

void OtherSettingsPage::storeApiKey(const QString& key) {
    // Owner-only before the key reaches the file, and after (a file made by this write); later
    // writes keep the mode of the file they replace.
    ownerOnly(settings_.filePath());
    settings_.writeString(kReadTran, "ApiKey", key);
    ownerOnly(settings_.filePath());
}
