/*
 * Plays sound and decides whether the device handled it: a looping sample that the user judges, or
 * a row of tones that the microphone has to recognise. A start, a restart or an unplug leads into
 * startChecking, which goes on only with the headset out and, for a loop-back, with the record
 * permission given. The loop-back then walks toneRows by toneIndex: recognizeTone or
 * updateAudioLoopbackTimer decides the current tone, and showNextChecking plays the next one or
 * fails the check. Audio and headset callbacks queue their work to the main thread instead of
 * touching the counters themselves. Verdicts meet in finishChecking, which sets the state before
 * it stops anything and leaves the next screen to handOver.
 */
#include "checks/audio/SpeakerAndMicViewController.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/DataManager.h"
#include "core/DesignLayout.h"
#include "core/DeviceCheckObject.h"
#include "core/ToneBand.h"
#include "native/NativeUtils.h"
#include "native/SoundUtils.h"
#include "platform/engine/Action.h"
#include "platform/engine/Layer.h"
#include "widgets/ViewParts.h"
#include "widgets/ZyPopup.h"

namespace {

// Content band: the instruction message.
constexpr float INSTRUCTION_Y = 492.5f;
constexpr float TEXT_FONT_SIZE = 35;
constexpr float TEXT_WIDTH = 520;

// The speaker's verdict panel: the question over the bar, the playing loudspeaker above it.
constexpr engine::Vec2 QUESTION_ORIGIN{88, 1136 - 640 - 3.5f};
constexpr const char* PLAYING_IMAGE = "images/icos/ico_speaker_play_in_progress.png";
constexpr engine::Vec2 PLAYING_CENTRE{320, 1136 - 448};

// The loop-back panel, over the visible area. The rows and marks of the first four tones sit
// at x in units of the visible width / 640, at heights of the design frame.
constexpr engine::Vec2 NOISE_HINT_ORIGIN{78, 1136 - 850 - 3.5f};
constexpr engine::Color4B NOISE_HINT_COLOR{255, 0, 0, 255};
constexpr float TONE_ROW_X = 141;
constexpr float TONE_MARK_X = 474;
// Gives 656, 576, 496 and 416, so the rows are 80 apart from top to bottom. addAutoTestLayer
// indexes this array for as many as TONE_MARK_COUNT tones, so the two must grow together.
constexpr float TONE_ROW_Y[] = {1136 - 480, 1136 - 560, 1136 - 640, 1136 - 720};
constexpr float TONE_LABEL_DROP = 3.5f;
constexpr float TONE_MARK_SCALE = 0.6f;
constexpr const char* HEARD_IMAGE = "images/icos/ico_check_passed.png";
constexpr const char* MISSED_IMAGE = "images/icos/ico_check_failed.png";
constexpr engine::Color4B CLEAR_WHITE{255, 255, 255, 0};

constexpr int AUTO_TEST_Z_ORDER = 5;

constexpr const char* SAMPLE_SOUND = "sounds/hello.mp3";
constexpr float SOUND_VOLUME = 1.0f;
// Applies to the first tone of a run alone; later tones are asked for with a delay of 0.
constexpr float FIRST_TONE_DELAY_SECONDS = 0.6f;
// The microphone keeps listening for this long after the verdict.
constexpr float HAND_OVER_DELAY_SECONDS = 0.6f;
// Marks the delayed start of a tone, so that it can be cancelled by tag. The hand-over action is
// given no such tag, and cancelling a tone therefore leaves it running.
constexpr int TONE_ACTION_TAG = 1;
constexpr float TICK_SECONDS = 1.0f;

const engine::Vec2 LEFT_MIDDLE{0, 0.5f};

// The four steps of the loop-back; the translations are never used as formats.
std::string loopbackMessage() {
    return "1. " + translate("automatic") + "\n2. " + translate("please_remove_headset") + "\n3. " +
           translate("dont_block_the_microphone") + "\n4. " +
           translate("noise_may_affect_the_test_result_hint");
}

// Notes a pass on the test's holder of audio passes, from which later audio checks of the same
// test pass by themselves: the ear-and-microphone pass with its microphone; a speaker or
// loop-back pass, keeping the microphone of the first pass that named one.
void recordAudioPass(DeviceCheckObject& holder, ENUM_DEVICE_CHECK_INDEX type,
                     const std::string& microphoneId) {
    // The earpiece pass has its own pair of fields and overwrites the microphone each time. The
    // other kinds share the loop-back pair, where the first non-empty id stays: passes naming
    // none, then A, then B leave A.
    if (type == DEVICE_CHECK_EAR_AND_MIC) {
        holder.isEarAndMicPassed = true;
        holder.earAndMicMicrophoneId = microphoneId;
        return;
    }
    holder.isLoopbackPassed = true;
    if (holder.loopbackMicrophoneId.empty()) {
        holder.loopbackMicrophoneId = microphoneId;
    }
}

}  // namespace

engine::Scene* SpeakerAndMicViewController::createScene(DeviceCheckObject* shownCheck) {
    return makeScene<SpeakerAndMicViewController>(shownCheck);
}

void SpeakerAndMicViewController::registerScreen() {
    DataManager* dataManager = DataManager::getInstance();
    // One factory serves all three kinds; the screen tells them apart later by the type of its
    // check.
    for (const ENUM_DEVICE_CHECK_INDEX type :
         {DEVICE_CHECK_SPEAKER, DEVICE_CHECK_MICROPHONE, DEVICE_CHECK_EAR_AND_MIC}) {
        dataManager->registerDeviceCheckScene(type, &createScene);
    }
}

bool SpeakerAndMicViewController::init(DeviceCheckObject* shownCheck) {
    // The base init has to come first, because isLoopback reads the check that the screen was
    // given. The chain stops at the first part that cannot be built.
    if (!HeadsetHintViewController::init(shownCheck) || !addCheckIconAndTitle() ||
        !addInstructionMessage(isLoopback() ? "" : "the_speaker_hint", INSTRUCTION_Y) ||
        !addThreeButtonBottomBar(ThirdButton::START)) {
        return false;
    }
    // The loop-back text is put together from several translations, so it cannot be passed as a
    // single key above and replaces the label's text here.
    if (isLoopback()) {
        instructionLabel->setString(loopbackMessage());
    }
    return addGuidedBottomBar();
}

void SpeakerAndMicViewController::loadInterface() {
    HeadsetHintViewController::loadInterface();
    // The automatic start makes no click, and it still goes through the headset and permission
    // tests of startChecking.
    if (hasAutoStartFlags()) {
        tapStart(true);
    }
}

void SpeakerAndMicViewController::applicationWillEnterForeground() {
    if (!isBackFromStop()) {
        return;
    }
    performOnMainThreadIfRunning([this] {
        // Tested when the queued call runs, not when it is queued, so a start that got through in
        // the meantime is not repeated.
        if (!isCheckStarted && hasAutoStartFlags()) {
            tapStart(true);
        }
    });
}

void SpeakerAndMicViewController::didAudioFrequencyDetection(float hertz) {
    // An early way out that saves queueing readings after the verdict. recognizeTone tests again,
    // since the verdict may fall while a reading waits in the queue.
    if (check->isFinished()) {
        return;
    }
    performOnMainThreadIfRunning([this, hertz] { recognizeTone(hertz); });
}

void SpeakerAndMicViewController::didHeadsetPlugged() {
    performOnMainThreadIfRunning([this] { showHeadsetPlugoutInterface(); });
}

void SpeakerAndMicViewController::didHeadsetUnplugged() {
    performOnMainThreadIfRunning([this] {
        // Without the auto flags the hint stays up after the unplug until the user restarts.
        if (hasAutoStartFlags()) {
            tapRestart(true);
        }
    });
}

// Cancelling the popup counts as a skip, not as a failure.
void SpeakerAndMicViewController::didPopupCancelled() {
    skipChecking();
}

void SpeakerAndMicViewController::passChecking() {
    finishChecking(DEVICE_CHECK_STATE_PASSED);
}

void SpeakerAndMicViewController::skipChecking() {
    finishChecking(DEVICE_CHECK_STATE_SKIPPED);
}

void SpeakerAndMicViewController::failChecking() {
    finishChecking(DEVICE_CHECK_STATE_FAILED);
}

void SpeakerAndMicViewController::pauseChecking() {
    if (check->isFinished()) {
        return;
    }
    // Read before the base call, which changes the state; afterwards a pause and a resume could no
    // longer be told apart this way.
    const bool isResuming = check->state == DEVICE_CHECK_STATE_PAUSED;
    HeadsetHintViewController::pauseChecking();
    const bool isEarpiece = check->type == DEVICE_CHECK_EAR_AND_MIC;
    if (isResuming) {
        isEarpiece ? NativeUtils::resumeSoundOnEarphone() : SoundUtils::resumeSound();
    } else {
        isEarpiece ? NativeUtils::pauseSoundOnEarphone() : SoundUtils::pauseSound();
    }
}

// Draws the result of the tone at toneIndex, so callers set isOn first and advance the index
// afterwards; the other order would mark the next row. Tones beyond the fourth are judged but have
// no mark: with six tones, indexes 4 and 5 return here.
void SpeakerAndMicViewController::updateContentLayers() {
    if (toneIndex < 0 || toneIndex >= TONE_MARK_COUNT ||
        static_cast<size_t>(toneIndex) >= toneRows.size()) {
        return;
    }
    engine::Sprite* mark = toneIcons[static_cast<size_t>(toneIndex)];
    if (mark) {
        mark->setTexture(toneRows[static_cast<size_t>(toneIndex)]->isOn ? HEARD_IMAGE
                                                                        : MISSED_IMAGE);
        mark->setVisible(true);
    }
}

void SpeakerAndMicViewController::tapStart(bool automatic) {
    if (!automatic) {
        SoundUtils::playClick();
    }
    if (check->isFinished()) {
        return;
    }
    // Switched on before the headset test in startChecking, so that a start held up by a plugged
    // headset still learns of the unplug. finishChecking switches it off, which is why a finished
    // check returns above.
    NativeUtils::setHeadsetDetector(true);
    startChecking(false);
}

void SpeakerAndMicViewController::tapRestart(bool automatic) {
    if (!automatic) {
        SoundUtils::playClick();
    }
    // A late unplug event must not start the check again after the verdict.
    if (check->isFinished()) {
        return;
    }
    startChecking(true);
}

void SpeakerAndMicViewController::showEndCheckingInterface() {
    // The panel is built once and shown again on later restarts. On failure the check is already
    // finished when this returns, and startChecking looks for that before it plays the sample.
    if (!endCheckingLayer && !addEndCheckingLayer()) {
        // A verdict phase that cannot be shown could never pass; it must not hang either.
        failChecking();
        return;
    }
    endCheckingLayer->setVisible(true);
    setShown(checkIcon, false);
    setShown(checkTitleLabel, false);
    showVerdictButtons(VerdictChoice::ANSWER);
    startAnswerCountdown();
    questionLabel->setString(translate("the_sound_quality"));
}

void SpeakerAndMicViewController::showAutoTestInterface() {
    if (!autoTestLayer && !addAutoTestLayer()) {
        failChecking();
        return;
    }
    autoTestLayer->setVisible(true);
    setShown(checkIcon, true);
    checkTitleLabel->setVisible(true);
    // The loop-back runs without the user's verdict, so no button of the bar stays on show.
    for (ZyButton* button :
         {skipButton, pauseButton, startButton, restartButton, failButton, passButton}) {
        setShown(button, false);
    }
    // A restart begins with no marks, or those of the previous run would stand beside tones not
    // yet played.
    for (engine::Sprite* mark : toneIcons) {
        setShown(mark, false);
    }
    // Also replaces the restarted state that startChecking sets just before, so a loop-back counts
    // as running in both cases.
    check->state = DEVICE_CHECK_STATE_RUNNING;
    check->secondsLeft = check->loopbackSeconds;
    timeLeftSelector =
        engine::timerSelector(&SpeakerAndMicViewController::updateAudioLoopbackTimer);
    // A restart during a running loop-back finds the timer still scheduled; only the seconds are
    // set anew then.
    if (!isScheduled(timeLeftSelector)) {
        schedule(timeLeftSelector, TICK_SECONDS);
    }
    updateBottomLayers();
}

// Cancels a start that is still waiting before it queues another, so two tones cannot be due at
// once. It is also where a run with an earlier miss ends: with toneIndex past the last row there
// is nothing to play and the check fails. An empty tone list fails here in the same way.
void SpeakerAndMicViewController::showNextChecking(float delay) {
    stopActionByTag(TONE_ACTION_TAG);
    if (static_cast<size_t>(toneIndex) >= toneRows.size()) {
        failChecking();
        return;
    }
    // The tone is looked up when the action runs, by the toneIndex of that moment.
    engine::Action* play = engine::Sequence::create(
        engine::DelayTime::create(delay), engine::CallFunc::create([this] { playCurrentTone(); }));
    play->setTag(TONE_ACTION_TAG);
    runAction(play);
}

void SpeakerAndMicViewController::showHeadsetPlugoutInterface() {
    if (check->isFinished()) {
        return;
    }
    stopSound();
    // Only a running loop-back has a timer and tones to stop. showAutoTestInterface builds the
    // panel before it schedules the timer, so autoTestLayer exists here. The progress made so far
    // is not kept: startChecking goes back to the first tone.
    if (isListening()) {
        // The tones wait for the restart that the unplug brings, out of the hint's way.
        unschedule(timeLeftSelector);
        stopActionByTag(TONE_ACTION_TAG);
        NativeUtils::setAudioFrequencyDetector(false);
        autoTestLayer->setVisible(false);
    }
    showHeadsetHint(HeadsetRequest::UNPLUG);
}

// Counts down once a second, and the miss comes on the tick that finds zero. With 5 loop-back
// seconds, five ticks bring the count to 0 and the sixth decides the tone.
void SpeakerAndMicViewController::updateAudioLoopbackTimer(float /*delta*/) {
    if (check->secondsLeft > 0) {
        --check->secondsLeft;
        updateBottomLayers();
        return;
    }
    if (check->isFinished()) {
        return;
    }
    // Silence up to the first time-out ends the check at once, since playing the remaining tones
    // to a microphone that hears nothing would only take time.
    if (!isSoundDetected) {
        // The microphone has heard nothing at all since the screen opened.
        failChecking();
        return;
    }
    if (static_cast<size_t>(toneIndex) >= toneRows.size()) {
        return;
    }
    // A miss does not end the run unless it is the last tone. The remaining tones are still played
    // and marked, though heardToneCount now stays behind toneIndex and the check can no longer
    // pass.
    toneRows[static_cast<size_t>(toneIndex)]->isOn = false;
    updateContentLayers();
    ++toneIndex;
    if (static_cast<size_t>(toneIndex) == toneRows.size()) {
        failChecking();
        return;
    }
    check->secondsLeft = check->loopbackSeconds;
    updateBottomLayers();
    showNextChecking(0);
}

// Judges one reading against the current tone only. The tests are repeated here because the
// reading was queued, and the verdict or a plugged headset may have come first.
void SpeakerAndMicViewController::recognizeTone(float hertz) {
    if (check->isFinished() || !isListening() ||
        static_cast<size_t>(toneIndex) >= toneRows.size()) {
        return;
    }
    SelectorObject* row = toneRows[static_cast<size_t>(toneIndex)];
    const DataManager* dataManager = DataManager::getInstance();
    if (isInToneBand(hertz, row->frequency, dataManager->frequencyTolerance)) {
        // With a hit count of 3, the first two readings inside the band return below and the third
        // marks the tone as heard.
        ++toneHitCount;
        // Readings outside the band neither count nor start the count again.
        if (toneHitCount < dataManager->frequencyHitCount) {
            return;
        }
        toneHitCount = 0;
        row->isOn = true;
        updateContentLayers();
        ++toneIndex;
        ++heardToneCount;
        // The counts are equal only while no tone has been missed. With four tones all heard they
        // are 4 and 4 and the check passes; with the second one missed they end at 3 and 4, and
        // showNextChecking fails the check.
        if (heardToneCount == toneIndex && static_cast<size_t>(toneIndex) == toneRows.size()) {
            passChecking();
        } else {
            check->secondsLeft = check->loopbackSeconds;
            updateBottomLayers();
            // The next tone at once, or the failure when the last one came after a miss.
            showNextChecking(0);
        }
    }
    // Any pitch above zero counts, also one outside the band. The time-out uses this to tell a
    // microphone that hears the wrong thing from one that hears nothing.
    if (hertz > 0) {
        isSoundDetected = true;
    }
}

// The common way in for start and restart. Until both gates are passed it leaves the state, the
// countdown and the tones of a run as they are, so a held-up attempt can simply be made again.
void SpeakerAndMicViewController::startChecking(bool isRestart) {
    if (isLoopback()) {
        NativeUtils::enableRecordPermission();
    }
    // Comes before the permission test, so the hint is shown even while the permission is still
    // open.
    if (NativeUtils::isHeadsetPluggedIn()) {
        showHeadsetPlugoutInterface();
        return;
    }
    // The permission asked for above is still pending; the countdown runs on.
    if (isLoopback() && !NativeUtils::isMicrophoneEnabled()) {
        return;
    }
    if (isRestart) {
        check->state = DEVICE_CHECK_STATE_RESTARTED;
    } else {
        // Set only past both gates; applicationWillEnterForeground relies on it to know that a
        // start was held up.
        isCheckStarted = true;
    }
    // The waiting time before the start ends here. The speaker's phase starts its answer countdown
    // and the loop-back its own timer.
    unschedule(countdownSelector);
    stopSound();
    if (isRestart && isLoopback()) {
        NativeUtils::setAudioFrequencyDetector(false);
    }
    if (!headsetHint) {
        instructionNode->setVisible(false);
    }
    hideHeadsetHint();
    // Has to come before setSystemVolumeToMax in either branch, or the volume it takes would be
    // the raised one.
    NativeUtils::updateOriginalSystemVolume();

    if (!isLoopback()) {
        showEndCheckingInterface();
        // Showing the panel can fail the check, and then neither the sound nor the volume may be
        // touched any more.
        if (check->isFinished()) {
            return;
        }
        NativeUtils::enablePlayingSoundEvenInSilentMode();
        NativeUtils::setSystemVolumeToMax();
        SoundUtils::playSound(SAMPLE_SOUND, true, SOUND_VOLUME);
        return;
    }
    showAutoTestInterface();
    if (check->isFinished()) {
        return;
    }
    // Index, count and rows are set anew together, before showNextChecking reads them; left over
    // from an earlier run, they would resume in the middle or count old hits.
    toneIndex = 0;
    heardToneCount = 0;
    rebuildToneRows();
    // The check's microphone is chosen before the detector starts to listen.
    NativeUtils::enableMicrophone(check->microphoneId);
    NativeUtils::setAudioFrequencyDetector(true);
    NativeUtils::setSystemVolumeToMax();
    showNextChecking(FIRST_TONE_DELAY_SECONDS);
}

// The single exit for pass, skip and fail. The first verdict wins, and later ones return at once,
// so the hand-over is queued once.
void SpeakerAndMicViewController::finishChecking(ENUM_DEVICE_CHECK_STATE verdict) {
    if (check->isFinished()) {
        return;
    }
    // Set before the clean-up, so that queued readings, headset events and a waiting tone find the
    // check finished and do nothing.
    check->state = verdict;
    NativeUtils::setHeadsetDetector(false);
    stopSound();
    stopActionByTag(TONE_ACTION_TAG);
    // Either selector may still be null when the verdict comes before its timer was first set up.
    if (countdownSelector) {
        unschedule(countdownSelector);
    }
    if (timeLeftSelector) {
        unschedule(timeLeftSelector);
    }
    // Read now: a new request gives the test a new holder.
    DeviceCheckObject* holder = DataManager::getInstance()->audioResultsCheck.get();
    // A skip or a failure leaves the holder untouched, and without a holder the pass is simply not
    // recorded.
    if (verdict == DEVICE_CHECK_STATE_PASSED && holder) {
        recordAudioPass(*holder, check->type, check->microphoneId);
    }
    // An action of the screen: it never runs once the screen has left.
    runAction(engine::Sequence::create(engine::DelayTime::create(HAND_OVER_DELAY_SECONDS),
                                       engine::CallFunc::create([this] { handOver(); })));
}

// Undoes what startChecking switched on and was left running at the verdict, then opens the next
// screen. It runs for every verdict, also when the check never got as far as playing.
void SpeakerAndMicViewController::handOver() {
    NativeUtils::disablePlayingSoundEvenInSilentMode();
    if (isLoopback()) {
        NativeUtils::setAudioFrequencyDetector(false);
    }
    DataManager::getInstance()->pushNextScene(0, nullptr);
}

void SpeakerAndMicViewController::playCurrentTone() {
    // The call comes from a delayed action, so the state and the index are tested again at the
    // time of playing.
    if (check->isFinished() || static_cast<size_t>(toneIndex) >= toneRows.size()) {
        return;
    }
    const std::string& path = toneRows[static_cast<size_t>(toneIndex)]->filePath;
    if (check->type == DEVICE_CHECK_EAR_AND_MIC) {
        NativeUtils::startSoundOnEarphone(path, true, SOUND_VOLUME);
    } else {
        SoundUtils::playSound(path, true, SOUND_VOLUME);
    }
}

// Builds new rows from three parallel lists, so that no isOn of an earlier run survives. The file
// list sets the number of rows; a missing label becomes empty text and a missing frequency 0.
void SpeakerAndMicViewController::rebuildToneRows() {
    const DataManager* dataManager = DataManager::getInstance();
    toneRows.clear();
    for (size_t index = 0; index < dataManager->soundFiles.size(); ++index) {
        SelectorObject* row = SelectorObject::create(
            index < dataManager->soundLabels.size() ? dataManager->soundLabels[index] : "", false);
        if (!row) {
            continue;
        }
        row->filePath = dataManager->soundFiles[index];
        row->frequency =
            index < dataManager->soundFrequencies.size() ? dataManager->soundFrequencies[index] : 0;
        toneRows.pushBack(row);
        // Gives back the reference held since create, after the vector has taken the row in;
        // releasing before pushBack could destroy it.
        row->release();
    }
}

void SpeakerAndMicViewController::stopSound() {
    // The earpiece has its own player. This choice has to match the one in playCurrentTone and
    // pauseChecking, or a sound would be stopped on the player that is not playing it.
    if (check->type == DEVICE_CHECK_EAR_AND_MIC) {
        NativeUtils::stopSoundOnEarphone();
    } else {
        SoundUtils::stopSound();
    }
}

bool SpeakerAndMicViewController::isLoopback() const {
    return check->type == DEVICE_CHECK_MICROPHONE || check->type == DEVICE_CHECK_EAR_AND_MIC;
}

bool SpeakerAndMicViewController::isListening() const {
    // The selector is null until the first loop-back is shown, hence the first test.
    return timeLeftSelector && isScheduled(timeLeftSelector);
}

bool SpeakerAndMicViewController::addEndCheckingLayer() {
    // This call also sets up endCheckingLayer, to which the picture is added below.
    questionLabel = addQuestionLayer(QUESTION_ORIGIN);
    if (!questionLabel) {
        return false;
    }
    addPicture(endCheckingLayer, 0, PLAYING_IMAGE, PLAYING_CENTRE);
    // The bars stay while a headset hint hides the panel, so that the user can restart.
    return addVerdictBar(contentLayer) &&
           (!isGuidedMode() || addGuidedVerdictButtons(contentLayer));
}

bool SpeakerAndMicViewController::addAutoTestLayer() {
    const engine::Size visibleSize = NativeUtils::getVisibleSize(check, false);
    // The margin around the scaled design frame. With a visible width of 800 and a scaled frame of
    // 640, it is 80 on each side.
    const engine::Vec2 frameOffset((visibleSize.width - DESIGN_WIDTH * scale) / 2,
                                   (visibleSize.height - DESIGN_HEIGHT * scale) / 2);
    engine::LayerColor* layer =
        engine::LayerColor::create(CLEAR_WHITE, visibleSize.width, visibleSize.height);
    engine::Label* noiseHint = createTextLabel(
        translate("noise_may_affect_the_test_result_hint"), ZyLabel::FONT_TYPE_REGULAR,
        TEXT_FONT_SIZE, TEXT_WIDTH, engine::TextHAlignment::LEFT, LEFT_MIDDLE);
    if (!layer || !noiseHint) {
        return false;
    }
    noiseHint->setTextColor(NOISE_HINT_COLOR);
    noiseHint->setPosition(frameOffset + scaled(NOISE_HINT_ORIGIN));
    layer->addChild(noiseHint);

    const DataManager* dataManager = DataManager::getInstance();
    std::array<engine::Sprite*, TONE_MARK_COUNT> marks{};
    // Fewer than four tones leave the remaining marks null, which updateContentLayers tests for;
    // more than four are cut off here.
    const size_t shownTones = std::min(dataManager->soundFiles.size(), marks.size());
    for (size_t index = 0; index < shownTones; ++index) {
        const std::string label =
            index < dataManager->soundLabels.size() ? dataManager->soundLabels[index] : "";
        const float y = frameOffset.y + scaled(TONE_ROW_Y[index]);
        engine::Label* row = createTextLabel(std::to_string(index + 1) + ". " + translate(label),
                                             ZyLabel::FONT_TYPE_REGULAR, TEXT_FONT_SIZE, TEXT_WIDTH,
                                             engine::TextHAlignment::LEFT, LEFT_MIDDLE);
        // The picture is a placeholder: the mark stays hidden until updateContentLayers sets the
        // one that fits the result.
        marks[index] = engine::Sprite::create(HEARD_IMAGE);
        if (!row || !marks[index]) {
            return false;
        }
        // Across, rows and marks follow the visible width and take no frame offset; in height they
        // keep to the design frame. At a width factor of 1.25 the row starts at 176.25.
        row->setPosition(engine::Vec2(TONE_ROW_X * designScale.width, y - scaled(TONE_LABEL_DROP)));
        layer->addChild(row);
        marks[index]->setScale(TONE_MARK_SCALE * scale);
        marks[index]->setPosition(engine::Vec2(TONE_MARK_X * designScale.width, y));
        marks[index]->setVisible(false);
        layer->addChild(marks[index]);
    }
    // Moves the layer back by the margin that was added to its children, so a child placed at the
    // margin plus a design point ends up at that point of contentLayer.
    layer->setPosition(frameOffset * -1);
    contentLayer->addChild(layer, AUTO_TEST_Z_ORDER);
    // The members are set only once every node exists, so a half-built panel is never taken for a
    // finished one.
    autoTestLayer = layer;
    toneIcons = marks;
    return true;
}
