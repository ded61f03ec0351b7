/*
 * Builds the board the alphabet and phonetics frames share: a comparison-form recording panel fed
 * by the context's recorder, player and dialogs, a read button and an explanation browser.
 * StartFrame starts the panel, and closeFrame discards its recording, then stops and closes the
 * model slot. A model is played by calling prepareModel, then playModel, which hands the sound to
 * the panel, plays it from a temporary file path and analyses it only when playback started.
 */
#include "frames/speaking/VoiceBoardFrame.h"

#include "audio/Player.h"
#include "components/RecordingPanel.h"
#include "frames/speaking/SlotClip.h"

#include <QTextBrowser>

VoiceBoardFrame::VoiceBoardFrame(FrameContext& context, const QString& name, int module,
                                 QWidget* parent)
    : StudyFrame(context, name, module, parent) {
    panel_ = new RecordingPanel(RecordingPanel::Form::Comparison, context.recorder, context.player,
                                context.dialogs, this);
    readButton_ = new QPushButton(QStringLiteral("朗 读"), this);
    readButton_->setObjectName(QStringLiteral("sBitBtn1"));
    readButton_->setMinimumSize(88, 30);
    explanation_ = new QTextBrowser(this);
    explanation_->setObjectName(QStringLiteral("RichView1"));
    // Clicked links are not loaded into the view itself.
    explanation_->setOpenLinks(false);
}

void VoiceBoardFrame::StartFrame() {
    panel_->start();
}

void VoiceBoardFrame::closeFrame() {
    panel_->discard();
    context_.player.stop(kModelSlot);
    context_.player.close(kModelSlot);
}

void VoiceBoardFrame::prepareModel(bool sameChoice) {
    panel_->control().mark(RecordingControl::Sound::Model);
    context_.player.stop(kModelSlot);
    context_.player.close(kModelSlot);
    if (!sameChoice) panel_->clearRecordingPicture();
    panel_->clearModelPicture();
}

bool VoiceBoardFrame::playModel(const QByteArray& sound) {
    panel_->setModelSound(sound);
    // On failure the model is not analysed, so no waveform is drawn.
    if (!playSlotClip(context_.player, kModelSlot, sound, QStringLiteral("Temp\\Sound.mp3")))
        return false;
    panel_->analyseModel();
    return true;
}

void VoiceBoardFrame::showExplanation(const QByteArray& html) {
    explanation_->setHtml(QString::fromUtf8(html));
}
