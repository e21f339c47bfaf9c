#pragma once

#include <functional>
#include <string>

#include "core/BaseViewController.h"
#include "core/ENUM_DEVICE_CHECK_STATE.h"
#include "platform/engine/Label.h"
#include "platform/engine/Node.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/Types.h"
#include "widgets/ZyButton.h"
#include "widgets/ZyLabel.h"

class DeviceCheckObject;

// The common base of every screen that shows one check: the standard elements in their
// standard places, the first-entry steps, the 1.0 s countdown of the check's time limit, the
// verdicts that write the check's state and hand over to the next screen, pause, and the
// timers of the automatic and verdict phases. A screen derives from it, builds the elements
// its layout needs in its own set-up, switches its detectors on in startDetectors and off in
// stopChecking. Main thread only.
class CheckViewController : public BaseViewController {
public:
    using BaseViewController::init;

    // The base frame (never full screen) for the check; false for a null check or a frame
    // that cannot be built. Screens build their nodes after it.
    virtual bool init(DeviceCheckObject* shownCheck);

    // Leaving the scene graph unschedules every timer of the screen.
    void onExit() override;

    // First entry: the touch listener, the countdown from the check's seconds, the detectors
    // on, then loadInterface. loadData is never used by a check screen.
    void initData() override {}
    void initInterface() override;
    void loadData() override {}
    // Every entry: the content and bottom labels; full-screen kinds hide the banner and the
    // port-index bar. Screens with an automatic start add it after this.
    void loadInterface() override;
    void releaseAll() override {}

    // Verdicts: nothing once the check is finished; otherwise the one way out (timers, then
    // stopChecking, then the state) and the hand-over to the next screen.
    void passChecking() override;
    void skipChecking() override;
    void failChecking() override;
    // State 5 stops the countdown; pausing again gives state 6 and runs it on from where it
    // was. Nothing once the check is finished.
    void pauseChecking() override;
    // The pause and time-left labels with the seconds left.
    void updateBottomLayers() override;

    // Button actions: the click, then the verdict. A screen whose verdict bar judges more
    // than the check (one photo of several, say) gives its own pass and fail actions.
    void tapSkip();
    void tapPause();
    virtual void tapFailed();
    virtual void tapPassed();

    // Phases. tapStart plays the click unless automatic, stops the countdown, hides
    // instructionNode and shows the automatic phase.
    virtual void tapStart(bool automatic);
    virtual void showAutoTestInterface() {}
    virtual void hideAutoTestInterface() {}
    virtual void showEndCheckingInterface() {}
    virtual void hideEndCheckingInterface() {}
    // The click; on an unfinished check state 9, the countdown stopped, the verdict phase
    // hidden and the automatic phase shown again.
    virtual void tapRestart();

    // The rule for screens that act on return to the foreground: only when the activity had
    // really been stopped and the check is not finished.
    bool isBackFromStop() const;
    // Some auto flag holds: a single check from the dashboard, a running automatic test or a
    // request that starts by itself.
    static bool hasAutoStartFlags();

protected:
    // Countdown tick: at zero the verdict (failChecking), else one second less and the labels.
    virtual void updateCountdownTimer(float delta);
    // Automatic-phase tick, the same with the time-left label only.
    virtual void updateTimeLeftTimer(float delta);
    // The phases' timer steps, for the screens' own phase operations. The automatic phase:
    // state 7 and `limit` seconds on its own timer. The verdict phase: state 8 and the
    // countdown from the check's answerSeconds.
    void startTimeLeftTimer(int limit);
    void startAnswerCountdown();
    // The verdict phase's restart: state 9 and the whole answer countdown again, on a new tick.
    void restartAnswerCountdown();

    // What the screen switches on at its first entry, and what every verdict undoes: its own
    // timers first, then its detectors, sounds, image picker or frame stream.
    virtual void startDetectors() {}
    virtual void stopChecking() {}

    // Layout: design units of the 640 x 1136 frame at the uniform scale.
    float scaled(float designUnits) const { return designUnits * scale; }
    engine::Vec2 scaled(engine::Vec2 designPoint) const { return designPoint * scale; }
    // A one-line label in the text colour, shrunk to fit a box `width` units wide, at its
    // anchor; null when it cannot be made.
    engine::Label* createTextLabel(const std::string& text, ZyLabel::FontType type, float fontSize,
                                   float width, engine::TextHAlignment alignment,
                                   engine::Vec2 anchor) const;
    // A tap area of `size` units at its lower-left corner `origin` with its image centred on
    // it, added to `layer`; null when it cannot be made.
    ZyButton* addTapArea(engine::Node* layer, int z, engine::Size size, engine::Vec2 origin,
                         const std::string& image, std::function<void()> action) const;
    // A picture centred at `centre`, added to `layer`; null without the image.
    engine::Sprite* addPicture(engine::Node* layer, int z, const std::string& image,
                               engine::Vec2 centre) const;

    // The standard elements, each added to contentLayer (or `layer`) and kept in its field.
    // False when a node cannot be made; a missing picture is no failure.
    bool addCheckIconAndTitle();
    // The translated message at (78, y), inside instructionNode.
    bool addInstructionMessage(const std::string& key, float y);
    // The wide skip (or start) tap area and the wide pause tap area with pauseLabel.
    enum class FirstButton { SKIP, START };
    bool addTwoButtonBottomBar(FirstButton first = FirstButton::SKIP);
    enum class ThirdButton { START, FAIL };
    bool addThreeButtonBottomBar(ThirdButton third);
    bool addGuidedTimeLeftLabel();
    bool addGuidedSkipButton(engine::Node* layer);
    // In the guided layout the bottom bar's buttons hidden, and the time left above the guided
    // skip button in their place; nothing otherwise.
    bool addGuidedBottomBar();
    bool addVerdictBar(engine::Node* layer);
    bool addGuidedVerdictButtons(engine::Node* layer);
    // The layout of a check that one platform event decides: icon and title, the message at
    // the standard height and the two-button bar; in guided mode also the time left and the
    // guided skip button, with the message and the bar hidden.
    bool addEventCheckLayout(const std::string& messageKey);
    static bool isGuidedMode();
    // The verdict phase's layer, hidden on contentLayer and kept in endCheckingLayer, holding an
    // empty question label at `questionOrigin`; gives the label, or null with nothing kept when
    // a node cannot be made.
    engine::Label* addQuestionLayer(engine::Vec2 questionOrigin);
    // What the verdict phase lets the user do: answer, or only skip while the screen measures.
    enum class VerdictChoice { ANSWER, SKIP };
    // The verdict phase's buttons: the bottom bar's skip and start hidden and the pause button
    // moved between fail and pass. To answer, the verdict bar with the pause button, or in the
    // guided layout the guided fail and pass buttons below the time left; to skip, the time left
    // and the guided skip button alone. Buttons that were not built are passed over.
    void showVerdictButtons(VerdictChoice choice);
    // A round tap area of the bottom or verdict bar at x, y 89, with its label under the
    // image, kept in `label` when given.
    ZyButton* addRoundButton(engine::Node* layer, float x, const std::string& image,
                             const std::string& text, std::function<void()> action,
                             engine::Label** label = nullptr);

    // The smaller of the two design ratios, set by init.
    float scale = 1;

    // Standard elements; null until built.
    engine::Sprite* checkIcon = nullptr;
    engine::Label* checkTitleLabel = nullptr;
    engine::Node* instructionNode = nullptr;
    engine::Label* instructionLabel = nullptr;
    engine::Label* pauseLabel = nullptr;
    engine::Label* timeLeftLabel = nullptr;
    ZyButton* skipButton = nullptr;
    ZyButton* pauseButton = nullptr;
    ZyButton* startButton = nullptr;
    ZyButton* failButton = nullptr;
    ZyButton* guidedSkipButton = nullptr;
    ZyButton* restartButton = nullptr;
    ZyButton* passButton = nullptr;
    ZyButton* guidedFailButton = nullptr;
    ZyButton* guidedPassButton = nullptr;
    // The layers of the automatic and verdict phases, built by the screens that have them.
    engine::Node* autoTestLayer = nullptr;
    engine::Node* endCheckingLayer = nullptr;
    // The automatic phase's timer while it is kept.
    engine::TimerSelector timeLeftSelector = nullptr;

private:
    // The one way out of every verdict.
    void finishChecking(ENUM_DEVICE_CHECK_STATE verdict);
    // One second off the seconds left; false when none was left, the moment of the verdict
    // at zero.
    bool countDownOneSecond();
    void stopCountdown();
};
