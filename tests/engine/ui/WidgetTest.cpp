/*
 * Drives buttons, check boxes, texts, text fields and cloned panels as a player would, with taps
 * sent through the director, and checks what they report, measure and draw. Touch tests go one
 * way: a queued touch is delivered by a stepped frame, a widget hears it and its listener appends
 * to an event list, or it falls through to the background listener's counter. Drawing tests visit
 * the scene with a recording renderer and read the quads it kept. Text tests compare sizes
 * relative to one another, as glyph sizes depend on the font. The shared scene, counter and sprite
 * sheet come from the WidgetTest fixture.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include <vector>

#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/ClippingRectangleNode.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextField.h"
#include "tests/engine/ui/WidgetTestSupport.h"
#include "tests/support/RecordingRenderer.h"

namespace {

using engine::Vec2;
using Type = engine::ui::TouchEventType;
using Events = std::vector<Type>;

// The tests pass these names to the button and also look them up in the sprite frame cache, so
// each must name a frame of the sheet loaded in WidgetTest::SetUp.
const char* const kStartNormal = "Resource/UI/HeadPage/start-00.png";
const char* const kStartPressed = "Resource/UI/HeadPage/start-01.png";
const char* const kStartDisabled = "Resource/UI/HeadPage/start-02.png";

// A 280 x 96 start button centred at (320, 400): it spans x 180..460, y 352..448.
class ButtonTest : public WidgetTest {
  public:
    // The base has to run first: it creates scene_, which placeButton adds to, and loads the sheet
    // the pictures come from.
    void SetUp() override {
        WidgetTest::SetUp();
        placeButton();
    }
    // Kept apart from SetUp so that a test can empty the scene and start again with a fresh
    // button. It overwrites button_ and clears events_, so nothing heard by an earlier button
    // counts for the new one.
    void placeButton() {
        button_ = engine::ui::Button::create(kStartNormal, kStartPressed, kStartDisabled);
        button_->setPosition(320, 400);
        scene_->addChild(button_);
        events_.clear();
        listen(button_, events_);
    }
    // A plain pointer that holds no reference; the scene keeps the button alive. After the scene's
    // children are removed it must not be used until placeButton sets it again.
    engine::ui::Button* button_ = nullptr;
    Events events_;
    using WidgetTest::scene_;
};

// Both points lie within 180..460 by 352..448, so the release counts as Ended and not as Canceled.
TEST_F(ButtonTest, ReportsEachPhaseAndShowsThePressedPictureWhileHeld) {
    touch(engine::TouchPhase::Began, Vec2(300, 400));
    EXPECT_TRUE(button_->isHighlighted());
    EXPECT_EQ(button_->getShownFrame(),
              engine::SpriteFrameCache::getInstance().getSpriteFrameByName(kStartPressed));
    touch(engine::TouchPhase::Moved, Vec2(310, 410));
    touch(engine::TouchPhase::Ended, Vec2(310, 410));
    EXPECT_EQ(events_, (Events{Type::Began, Type::Moved, Type::Ended}));
    EXPECT_FALSE(button_->isHighlighted());
    EXPECT_EQ(button_->getShownFrame(),
              engine::SpriteFrameCache::getInstance().getSpriteFrameByName(kStartNormal));
    EXPECT_EQ(backgroundTouches_, 0);  // swallowed
}

TEST_F(ButtonTest, ReleasingOutsideCancels) {
    touch(engine::TouchPhase::Began, Vec2(300, 400));
    // x 600 is past the right edge at 460. The highlight goes at this move, before the finger
    // lifts, yet the move itself is still reported as Moved.
    touch(engine::TouchPhase::Moved, Vec2(600, 400));
    EXPECT_FALSE(button_->isHighlighted());
    touch(engine::TouchPhase::Ended, Vec2(600, 400));
    EXPECT_EQ(events_, (Events{Type::Began, Type::Moved, Type::Canceled}));
}

// Runs one tap per row on a newly placed button. A heard tap must leave the background counter at
// 0 and an unheard one must raise it to 1, so each row checks both the button and the swallowing.
TEST_F(ButtonTest, OnlyReachableEnabledButtonsHearTouches) {
    struct Case {
        const char* what;
        // Takes the fixture as a parameter because the lambdas in the table capture nothing; each
        // changes the button just placed.
        std::function<void(ButtonTest&)> arrange;
        Vec2 point;
        bool heard;
    };
    const std::vector<Case> cases = {
        {"inside", [](ButtonTest&) {}, Vec2(455, 445), true},
        {"outside its bounds", [](ButtonTest&) {}, Vec2(465, 400), false},
        {"disabled", [](ButtonTest& t) { t.button_->setEnabled(false); }, Vec2(320, 400), false},
        {"not bright (still enabled)", [](ButtonTest& t) { t.button_->setBright(false); },
         Vec2(320, 400), true},
        {"touch off", [](ButtonTest& t) { t.button_->setTouchEnabled(false); }, Vec2(320, 400),
         false},
        {"hidden", [](ButtonTest& t) { t.button_->setVisible(false); }, Vec2(320, 400), false},
        {"hidden ancestor",
         [](ButtonTest& t) {
             engine::Node* holder = engine::Node::create();
             // Removing the button gives up its parent's reference, so this extra one keeps it
             // alive until the holder has taken it. The release comes only after addChild.
             t.button_->retain();
             t.button_->removeFromParent();
             holder->addChild(t.button_);
             t.button_->release();
             t.scene_->addChild(holder);
             holder->setVisible(false);
         },
         Vec2(320, 400), false},
        {"outside a clipping ancestor",
         [](ButtonTest& t) {
             // The clip covers x 0..320 while the button spans 180..460. The tap at x 400 is
             // therefore on the button but outside the visible part, and must not be heard.
             auto* clip = engine::ClippingRectangleNode::create(engine::Rect(0, 0, 320, 1136));
             t.button_->retain();
             t.button_->removeFromParent();
             clip->addChild(t.button_);
             t.button_->release();
             t.scene_->addChild(clip);
         },
         Vec2(400, 400), false},
    };
    for (const Case& c : cases) {
        // Also takes away the holder or clip node that the previous row added, which would
        // otherwise stay in the scene with its old button.
        scene_->removeAllChildren();
        placeButton();
        backgroundTouches_ = 0;
        c.arrange(*this);
        tap(c.point);
        EXPECT_EQ(!events_.empty(), c.heard) << c.what;
        // A tap has one Began, and the background listener counts only Began, so an unheard tap
        // adds exactly 1.
        EXPECT_EQ(backgroundTouches_, c.heard ? 0 : 1)
            << c.what << ": the touch goes on to the listeners below";
    }
}

// x 420 is on both buttons: the first reaches to 460 and the second is centred at 400. The later
// child is on top and gets the touch first.
TEST_F(ButtonTest, TheTopMostButtonTakesTheTouchAndSwallowsIt) {
    auto* top = engine::ui::Button::create(kStartNormal);
    top->setPosition(400, 400);  // overlaps the right part of the first button
    scene_->addChild(top);
    Events topEvents;
    listen(top, topEvents);
    tap(Vec2(420, 400));
    EXPECT_EQ(topEvents, (Events{Type::Began, Type::Ended}));
    EXPECT_TRUE(events_.empty());

    // Only the top list needs clearing, since events_ was just shown to be empty.
    topEvents.clear();
    // With swallowing off the same tap goes on to the button underneath, so both lists hold a full
    // Began and Ended.
    top->setSwallowTouches(false);
    tap(Vec2(420, 400));
    EXPECT_EQ(topEvents, (Events{Type::Began, Type::Ended}));
    EXPECT_EQ(events_, (Events{Type::Began, Type::Ended}));
}

TEST_F(ButtonTest, ShowsTheDisabledLookWhenDisabledOrNotBright) {
    auto& frames = engine::SpriteFrameCache::getInstance();
    button_->setEnabled(false);
    EXPECT_EQ(button_->getShownFrame(), frames.getSpriteFrameByName(kStartDisabled));
    // Enabled again so that the next check rests on brightness alone.
    button_->setEnabled(true);
    button_->setBright(false);
    EXPECT_EQ(button_->getShownFrame(), frames.getSpriteFrameByName(kStartDisabled));

    // Without a disabled picture the normal one is drawn dimmed.
    button_->loadTextureDisabled("");
    // The button is still not bright here and now has no disabled picture, so the visit must take
    // the fallback.
    RecordingRenderer renderer;
    scene_->visit(renderer, engine::DrawContext());
    ASSERT_EQ(renderer.quads.size(), 1u);
    EXPECT_EQ(renderer.quads[0].quad.texture,
              frames.getSpriteFrameByName(kStartNormal)->getTexture());
    // 127 is 255 halved and rounded down. Only the colour channels are dimmed; alpha stays at 255.
    EXPECT_EQ(renderer.quads[0].quad.color, engine::Color4B(127, 127, 127, 255));
}

// Four things could change the box, but only the two full taps are reported: setSelected is
// silent, a release outside does nothing, and a disabled box ignores the tap.
TEST_F(WidgetTest, ACheckBoxTogglesOnATapAndReportsOnlyTouchChanges) {
    auto* box = engine::ui::CheckBox::create("Resource/UI/Wait/musicc-00.png",
                                             "Resource/UI/Wait/musicc-01.png");
    box->setPosition(100, 100);
    scene_->addChild(box);
    std::vector<engine::ui::CheckBoxEventType> changes;
    box->addEventListener(
        [&](engine::Ref*, engine::ui::CheckBoxEventType type) { changes.push_back(type); });
    tap(Vec2(100, 100));
    EXPECT_TRUE(box->isSelected());
    tap(Vec2(100, 100));
    EXPECT_FALSE(box->isSelected());
    // Selecting from code changes the state without calling the listener, which is why the list
    // below ends with Unselected although the box is selected.
    box->setSelected(true);
    touch(engine::TouchPhase::Began, Vec2(100, 100));
    touch(engine::TouchPhase::Ended, Vec2(300, 300));  // released outside: no change
    EXPECT_TRUE(box->isSelected());
    box->setEnabled(false);
    tap(Vec2(100, 100));
    EXPECT_TRUE(box->isSelected());
    EXPECT_EQ(changes, (std::vector<engine::ui::CheckBoxEventType>{
                           engine::ui::CheckBoxEventType::Selected,
                           engine::ui::CheckBoxEventType::Unselected}));

    // Selected draws the cross over the background.
    RecordingRenderer renderer;
    // The box is still selected from the setSelected call above, so it gives two quads: background
    // and cross.
    box->setEnabled(true);
    scene_->visit(renderer, engine::DrawContext());
    EXPECT_EQ(renderer.quads.size(), 2u);
}

// Follows one text through changes, with its first size as the yardstick. The factor 1.8 asks for
// nearly double the size without relying on exact glyph metrics.
TEST_F(WidgetTest, TextIsMeasuredWithItsOutlineAndShadowAndAnyFontNameWorks) {
    auto* plain = engine::ui::Text::create("Floors 12", "DFFN_Y8.TTC", 24);
    engine::Size size = plain->getContentSize();
    EXPECT_GT(size.width, 60.0f);
    EXPECT_GT(size.height, 20.0f);
    ASSERT_NE(plain->getRenderedTexture(), nullptr);

    auto* big = engine::ui::Text::create("Floors 12", "DFFN_Y8.TTC", 48);
    EXPECT_GT(big->getContentSize().width, size.width * 1.8f);

    // The width is that of the longest line, so \"Floors\" alone is narrower than \"Floors 12\",
    // while two lines are nearly twice as high.
    auto* twoLines = engine::ui::Text::create("Floors\n12", "DFFN_Y8.TTC", 24);
    EXPECT_GT(twoLines->getContentSize().height, size.height * 1.8f);
    EXPECT_LT(twoLines->getContentSize().width, size.width);

    // An unknown font name gives the same size, so the name does not affect the measured result
    // here.
    auto* other = engine::ui::Text::create("Floors 12", "SomethingElse.ttf", 24);
    EXPECT_EQ(other->getContentSize(), size);

    // An outline of 3 adds 3 on each side, so 6 to the width and 6 to the height.
    plain->enableOutline(engine::Color4B(0, 0, 0, 255), 3);
    EXPECT_EQ(plain->getContentSize(), engine::Size(size.width + 6, size.height + 6));
    // The shadow adds the absolute value of its offset on top of the outline: 6 + 4 = 10 across
    // and 6 + 2 = 8 up. The sign only says which side grows.
    plain->enableShadow(engine::Color4B(0, 0, 0, 128), Vec2(4, -2));
    EXPECT_EQ(plain->getContentSize(), engine::Size(size.width + 10, size.height + 8));

    // Some glyph pixels are opaque in the text colour.
    plain->disableEffects();
    // Set after the effects are gone, so that no outline or shadow colour mixes into the pixels
    // searched below.
    plain->setTextColor(engine::Color4B(255, 0, 0, 255));
    const auto& pixels = plain->getRenderedTexture()->getPixels();
    bool redInk = false;
    // Four bytes make a pixel, with red first and alpha last. One fully opaque pixel with full red
    // and no green is enough, as glyph edges may be blended.
    for (std::size_t i = 0; i < pixels.size(); i += 4) {
        redInk |= pixels[i] == 255 && pixels[i + 1] == 0 && pixels[i + 3] == 255;
    }
    EXPECT_TRUE(redInk);

    // An empty text has no picture at all: its size is zero and its texture is null, and not a
    // texture of zero size.
    plain->setString("");
    EXPECT_EQ(plain->getContentSize(), engine::Size());
    EXPECT_EQ(plain->getRenderedTexture(), nullptr);
}

// A run that draws nothing only measures its texts; the size is the picture's to the point, and
// the picture, made when asked for, is the one a drawing run makes.
TEST_F(WidgetTest, AMeasuredTextHasThePictureSizeAndMakesThePictureWhenAsked) {
    // An outline of 0 means none. The shadow has a flag of its own because its offset alone would
    // not tell a missing shadow from one at zero.
    struct Case {
        const char* name;
        std::string text;
        float fontSize;
        int outline;
        bool shadow;
        Vec2 shadowOffset;
    };
    const std::vector<Case> cases = {
        {"plain", "Floors 12", 24.0f, 0, false, Vec2()},
        {"two lines", "Floors\n12", 30.0f, 0, false, Vec2()},
        {"outline", "Best 1,234", 24.0f, 3, false, Vec2()},
        {"outline and shadow", "Keys 7", 28.0f, 2, true, Vec2(4.0f, -2.5f)},
        {"shadow up and left", "Go", 40.0f, 0, true, Vec2(-3.0f, 5.0f)},
        {"empty", "", 24.0f, 2, true, Vec2(1.0f, 1.0f)},
        {"too many lines", std::string(300, '\n') + "x", 24.0f, 0, false, Vec2()},
    };
    // The effects are put on an empty text and the string is set last, so that setString has to
    // measure with the effects already in place.
    auto make = [](const Case& c) {
        auto* text = engine::ui::Text::create("", "DFFN_Y8.TTC", c.fontSize);
        if (c.outline > 0)
            text->enableOutline(engine::Color4B(0, 0, 0, 255), c.outline);
        if (c.shadow)
            text->enableShadow(engine::Color4B(0, 0, 0, 128), c.shadowOffset);
        text->setString(c.text);
        return text;
    };
    engine::TextureCache& cache = engine::TextureCache::getInstance();
    for (const Case& c : cases) {
        // This switch on the shared cache decides whether a text is drawn at once or only
        // measured, so it has to be set before each call to make.
        cache.setPixelsNeeded(true);
        engine::ui::Text* drawn = make(c);
        cache.setPixelsNeeded(false);
        engine::ui::Text* measured = make(c);
        // Cloned before the measured text is asked for its picture, so the copy has to be able to
        // make one by itself later.
        engine::ui::Text* copy = dynamic_cast<engine::ui::Text*>(measured->clone());
        EXPECT_EQ(measured->getContentSize(), drawn->getContentSize()) << c.name;
        // The same text again keeps what it has.
        measured->setString(c.text);
        EXPECT_EQ(measured->getContentSize(), drawn->getContentSize()) << c.name;
        const engine::Texture* expected = drawn->getRenderedTexture();
        for (engine::ui::Text* text : {measured, copy}) {
            const engine::Texture* picture = text->getRenderedTexture();
            // Fatal because the pixels are compared next through both pointers. In the empty case
            // both are null, and the loop moves on.
            ASSERT_EQ(picture == nullptr, expected == nullptr) << c.name;
            if (!picture)
                continue;
            EXPECT_EQ(picture->getContentSize(), measured->getContentSize()) << c.name;
            EXPECT_EQ(picture->getPixels(), expected->getPixels()) << c.name;
        }
    }
    // The cache is a shared instance, so the switch is turned back on once the loop is done.
    cache.setPixelsNeeded(true);
}

// Sizes far beyond any screen, from a damaged layout or a slip in code, draw at the largest
// size the text renderer takes instead of exhausting memory.
TEST_F(WidgetTest, AbsurdTextSizesAreHeldToTheRendererLimits) {
    // A font size of 1e9 must measure the same as 512, the upper limit.
    auto* huge = engine::ui::Text::create("8", "DFFN_Y8.TTC", 1e9f);
    auto* largest = engine::ui::Text::create("8", "DFFN_Y8.TTC", 512.0f);
    EXPECT_EQ(huge->getContentSize(), largest->getContentSize());
    // NaN compares false with every number, so a plain range check can let it through; it must end
    // up at the lower limit of 1.
    auto* undefined = engine::ui::Text::create("8", "DFFN_Y8.TTC", std::nanf(""));
    EXPECT_EQ(undefined->getContentSize(),
              engine::ui::Text::create("8", "DFFN_Y8.TTC", 1.0f)->getContentSize());

    auto* effects = engine::ui::Text::create("8", "DFFN_Y8.TTC", 24.0f);
    const engine::Size plain = effects->getContentSize();
    // The outline is held to 64, which adds 2 * 64 = 128 to each side length. Each shadow offset
    // is held to 512 whatever its sign, so width and height both grow by 640.
    effects->enableOutline(engine::Color4B(0, 0, 0, 255), 1 << 30);
    effects->enableShadow(engine::Color4B(0, 0, 0, 128), Vec2(-1e9f, 3e9f));
    const engine::Size size = effects->getContentSize();
    EXPECT_EQ(size, engine::Size(plain.width + 2 * 64 + 512, plain.height + 2 * 64 + 512));
}

TEST_F(WidgetTest, ATextWithAnAreaKeepsItAndIsCentredInItUnstretched) {
    auto* text = engine::ui::Text::create("Hi", "DFFN_Y8.TTC", 24);
    text->setAnchorPoint(Vec2());
    // Setting a size by hand turns it into a fixed area: the longer string below no longer changes
    // the content size.
    text->setContentSize(engine::Size(400, 100));
    text->setString("Hello there");
    EXPECT_EQ(text->getContentSize(), engine::Size(400, 100));
    scene_->addChild(text);
    RecordingRenderer renderer;
    scene_->visit(renderer, engine::DrawContext());
    ASSERT_EQ(renderer.quads.size(), 1u);
    // Corners 0 and 2 are opposite, so their difference is the drawn size and their sum is twice
    // the centre.
    const engine::Quad& quad = renderer.quads[0].quad;
    engine::Size drawn(quad.corners[2].x - quad.corners[0].x,
                       quad.corners[2].y - quad.corners[0].y);
    EXPECT_EQ(drawn, text->getRenderedTexture()->getContentSize());
    // The anchor is zero and the text sits at the origin, so a centred quad has its middle at x
    // 200 and the two x values add up to 400. A quad from 150 to 250 would do so too.
    EXPECT_FLOAT_EQ(quad.corners[0].x + quad.corners[2].x, 400.0f);  // centred across
    EXPECT_FLOAT_EQ(quad.corners[0].y + quad.corners[2].y, 100.0f);

    // A clone of a text without an area still follows its text.
    auto* plain = engine::ui::Text::create("Hi", "DFFN_Y8.TTC", 24);
    // Only a size set by hand counts as an area. The clone must not take the copied size for one,
    // or the longer string would leave it unchanged.
    auto* copy = dynamic_cast<engine::ui::Text*>(plain->clone());
    copy->setString("Hello there");
    EXPECT_EQ(copy->getContentSize(), copy->getRenderedTexture()->getContentSize());
}

// Typing before the focus is ignored and leaves no event, so the event list starts with the attach
// made by the tap.
TEST_F(WidgetTest, ATextFieldTakesTypingOnlyWhileItHasTheFocus) {
    auto* name = engine::ui::TextField::create("your name", "DFFN_Y8.TTC", 24);
    auto* other = engine::ui::TextField::create("other", "DFFN_Y8.TTC", 24);
    name->setPosition(320, 600);
    other->setPosition(320, 200);
    scene_->addChild(name);
    scene_->addChild(other);
    std::vector<engine::ui::TextFieldEventType> events;
    name->addEventListener(
        [&](engine::Ref*, engine::ui::TextFieldEventType type) { events.push_back(type); });
    name->setMaxLength(4);

    name->insertText("ignored");
    EXPECT_EQ(name->getString(), "");
    EXPECT_EQ(name->getLabel()->getString(), "your name");
    tap(Vec2(320, 600));
    EXPECT_TRUE(name->isAttached());
    // The escape \\xAB ends here only because the letter after it is not a hex digit; a letter
    // from a to f would be read as part of it.
    name->insertText("Zo\xC3\xABlle");  // 6 characters, one of two bytes; 4 fit
    EXPECT_EQ(name->getString(), "Zo\xC3\xABl");
    // Each call removes a whole character: first \"l\", then both bytes of the \\xC3\\xAB pair.
    name->deleteBackward();
    name->deleteBackward();
    EXPECT_EQ(name->getString(), "Zo");
    name->setPasswordEnabled(true);
    EXPECT_EQ(name->getLabel()->getString(), "**");
    // Tapping the other field moves the focus, which gives the first one its DetachWithIME.
    tap(Vec2(320, 200));
    EXPECT_FALSE(name->isAttached());
    EXPECT_TRUE(other->isAttached());
    using E = engine::ui::TextFieldEventType;
    EXPECT_EQ(events, (std::vector<E>{E::AttachWithIME, E::InsertText, E::DeleteBackward,
                                      E::DeleteBackward, E::DetachWithIME}));
}

TEST_F(WidgetTest, AByteLimitStopsTypingAtTheLastWholeCharacterThatFits) {
    auto* name = engine::ui::TextField::create("your name", "DFFN_Y8.TTC", 24);
    scene_->addChild(name);
    name->setMaxBytes(16);
    // Takes the focus directly, without a tap, as insertText does nothing without it.
    name->attachWithIME();
    // Five three-byte characters take 15 bytes; the sixth would pass 16 and is refused whole.
    const std::string kHan = "\xE5\xA2\x93";
    for (int i = 0; i < 7; ++i)
        name->insertText(kHan);
    EXPECT_EQ(name->getString().size(), 15u);
    // One of the 16 bytes is left, so \"a\" goes in and \"b\" is refused: a string is taken
    // character by character, not as a whole.
    name->insertText("ab");
    EXPECT_EQ(name->getString(), kHan + kHan + kHan + kHan + kHan + "a");
    name->insertText("c");
    EXPECT_EQ(name->getString().size(), 16u);

    // A text set from outside is cut the same way, never inside a character.
    name->setString("abcdefghijklmn" + kHan);  // 14 + 3 bytes
    // 14 + 3 is 17, one over the limit, so the last character goes entirely and 14 bytes stay.
    EXPECT_EQ(name->getString(), "abcdefghijklmn");
    // 0 lifts the limit, so that the next call can store all 18 bytes.
    name->setMaxBytes(0);
    name->setString(kHan + kHan + kHan + kHan + kHan + kHan);
    // Lowering the limit cuts the text already there: three characters take 9 bytes and a fourth
    // would need 12.
    name->setMaxBytes(10);
    EXPECT_EQ(name->getString(), kHan + kHan + kHan);
}

TEST_F(WidgetTest, ACloneCopiesTheSubtreeWithItsLooksButNotItsCallbacks) {
    auto* panel = engine::ui::Panel::create();
    panel->setName("ReplaceL_Lead_1");
    panel->setContentSize(engine::Size(300, 120));
    panel->setBackgroundColor(engine::Color4B(1, 2, 3, 4));
    panel->setClippingEnabled(true);
    auto* button = engine::ui::Button::create(kStartNormal, kStartPressed);
    button->setName("ReplaceL_Lead_BT");
    button->setTag(120000);
    button->setPosition(150, 60);
    panel->addChild(button, 13);
    auto* label = engine::ui::Text::create("Name", "DFFN_Y8.TTC", 24);
    label->setName("LeadName");
    button->addChild(label);
    Events originalEvents;
    // Listening starts before the clone is made, so a callback copied along with the button would
    // show up in originalEvents.
    listen(button, originalEvents);

    auto* copy = dynamic_cast<engine::ui::Panel*>(panel->clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getName(), "ReplaceL_Lead_1");
    EXPECT_EQ(copy->getBackgroundColor(), engine::Color4B(1, 2, 3, 4));
    EXPECT_TRUE(copy->isClippingEnabled());
    auto* copiedButton =
        dynamic_cast<engine::ui::Button*>(copy->getChildByName("ReplaceL_Lead_BT"));
    ASSERT_NE(copiedButton, nullptr);
    EXPECT_NE(copiedButton, button);
    EXPECT_EQ(copiedButton->getTag(), 120000);
    // The order 13 was given to addChild and not to the button itself, so the clone has to pass it
    // on when it adds the copied child.
    EXPECT_EQ(copiedButton->getLocalZOrder(), 13);
    EXPECT_EQ(copiedButton->getPressedPicture(), kStartPressed);
    EXPECT_TRUE(copiedButton->isTouchEnabled());
    auto* copiedLabel = dynamic_cast<engine::ui::Text*>(copiedButton->getChildByName("LeadName"));
    ASSERT_NE(copiedLabel, nullptr);
    EXPECT_EQ(copiedLabel->getString(), "Name");
    EXPECT_EQ(copiedLabel->getContentSize(), label->getContentSize());

    // The copy is on its own: its button hears its touches, the original's callback stays quiet.
    scene_->addChild(copy);
    // The original panel is never added to the scene, so an entry in originalEvents could come
    // only from the copy.
    Events copyEvents;
    listen(copiedButton, copyEvents);
    tap(Vec2(150, 60));
    EXPECT_EQ(copyEvents, (Events{Type::Began, Type::Ended}));
    EXPECT_TRUE(originalEvents.empty());
}

}  // namespace
