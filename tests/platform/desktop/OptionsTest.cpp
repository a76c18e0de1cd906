/*
 * Checks how command line words become options, and which frames a screenshot plan saves under
 * which name. The option tests go through parse, which builds an argument array like the one main
 * receives, and then look at the filled fields or at the refusal and its message. The plan tests
 * use a table and need no files, as they only ask whether a frame is due and what its file is
 * called.
 */
#include "platform/desktop/Options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/desktop/ScreenshotPlan.h"

namespace {

// Takes the words by value because it adds the program name in front and hands out writable
// pointers into them. The name goes in before the pointers are collected, since inserting moves
// the strings. The pointers last only for this call, and the array has no closing null, so the
// count marks its end.
bool parse(std::vector<std::string> words, Options& options, std::string& error) {
    words.insert(words.begin(), "cryptrail");
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    return parseOptions(static_cast<int>(argv.size()), argv.data(), options, error);
}

TEST(OptionsTest, FrameSizeIsWidthByHeight) {
    Options options;
    std::string error;
    ASSERT_TRUE(
        parse({"--headless", "--size", "800x1136", "--no-render", "--offline"}, options, error));
    EXPECT_EQ(options.width, 800);
    EXPECT_EQ(options.height, 1136);
    EXPECT_TRUE(options.noRender);
    EXPECT_TRUE(options.offline);
    // Parsing into the same options again overwrites the earlier size, and --window takes its size
    // in the same form.
    ASSERT_TRUE(parse({"--window", "320x568"}, options, error));
    EXPECT_EQ(options.width, 320);
}

TEST(OptionsTest, TheBotAndTheRunCount) {
    Options options;
    std::string error;
    EXPECT_FALSE(options.autoplay);
    // A negative count means that none was given; the command line itself cannot set 0, which is
    // refused below.
    EXPECT_LT(options.runs, 0);
    ASSERT_TRUE(parse({"--autoplay", "--runs", "3"}, options, error));
    EXPECT_TRUE(options.autoplay);
    EXPECT_EQ(options.runs, 3);
}

TEST(OptionsTest, TheFacebookProfileAndTheClock) {
    Options options;
    std::string error;
    EXPECT_TRUE(options.facebookProfile.empty());
    // A separate flag records that a clock was given, so no clock value has to stand for "not
    // set".
    EXPECT_FALSE(options.hasClock);
    ASSERT_TRUE(parse({"--facebook", "me.json", "--clock", "1803902400"}, options, error));
    EXPECT_EQ(options.facebookProfile, "me.json");
    EXPECT_TRUE(options.hasClock);
    EXPECT_EQ(options.clock, 1803902400);
}

TEST(OptionsTest, BadValuesAreRefusedWithAMessage) {
    // Covers missing values, malformed numbers, values out of range and an unknown option.
    for (std::vector<std::string> words :
         std::vector<std::vector<std::string>>{{"--size", "800"},
                                               {"--size", "800x"},
                                               {"--size", "0x100"},
                                               {"--size", "-5x100"},
                                               {"--size", "99999x100"},
                                               {"--size", "axb"},
                                               {"--size"},
                                               {"--frames", "-1"},
                                               {"--every", "0"},
                                               {"--runs", "0"},
                                               {"--runs", "x"},
                                               {"--runs"},
                                               {"--clock", "-1"},
                                               {"--clock", "noon"},
                                               {"--clock"},
                                               {"--facebook"},
                                               {"--fast"}}) {
        // Fresh for every case, so a message from an earlier refusal cannot pass for this one's.
        Options options;
        std::string error;
        EXPECT_FALSE(parse(words, options, error)) << words[0];
        EXPECT_FALSE(error.empty()) << words[0];
    }
}

TEST(OptionsTest, ReplayOptionsAndHowTheyGoTogether) {
    Options options;
    std::string error;
    ASSERT_TRUE(parse({"--replay", "a.replay", "--verify"}, options, error)) << error;
    EXPECT_EQ(options.replayFile, "a.replay");
    EXPECT_TRUE(options.verify);
    EXPECT_TRUE(options.recordFile.empty());

    // A second object is needed: verify is still set in the first, and replay, record and verify
    // together are refused.
    Options again;
    ASSERT_TRUE(parse({"--replay", "a.replay", "--record", "b.replay"}, again, error)) << error;
    EXPECT_EQ(again.recordFile, "b.replay");

    // A file name may be neither missing nor empty, and --verify needs --replay and excludes
    // --record.
    for (const std::vector<std::string>& words : std::vector<std::vector<std::string>>{
             {"--record"},
             {"--replay"},
             {"--replay", ""},
             {"--verify"},
             {"--record", "a.replay", "--verify"},
             {"--replay", "a.replay", "--record", "b.replay", "--verify"}}) {
        Options bad;
        // The string is shared by all cases, so an old message has to go before the next check.
        error.clear();
        EXPECT_FALSE(parse(words, bad, error)) << words[0];
        EXPECT_FALSE(error.empty()) << words[0];
    }
}

// The file name is compared even for frames that are not due, so it must be right in every row.
struct PlanCase {
    const char* pattern;
    long every;
    long frame;
    bool isLast;
    bool due;
    const char* file;
};

TEST(ScreenshotPlanTest, SavesTheLastFrameOrEveryNthNumberedFrame) {
    // Without %d only the last frame is saved, whatever the interval. With %d and an interval only
    // its multiples are: of 10, frame 20 is due but frame 25 is not, even as the last. With
    // interval 0 the last frame is saved, and an empty pattern saves nothing. Only the first %d is
    // replaced.
    for (const PlanCase& c : {PlanCase{"title.png", 0, 299, false, false, "title.png"},
                              PlanCase{"title.png", 0, 300, true, true, "title.png"},
                              PlanCase{"title.png", 10, 20, false, false, "title.png"},
                              PlanCase{"shot%d.png", 10, 20, false, true, "shot20.png"},
                              PlanCase{"shot%d.png", 10, 25, true, false, "shot25.png"},
                              PlanCase{"shot%d.png", 0, 7, true, true, "shot7.png"},
                              PlanCase{"", 0, 7, true, false, ""},
                              // The name is never used as a format.
                              PlanCase{"%s-%n-%d-%d.png", 1, 3, false, true, "%s-%n-3-%d.png"}}) {
        ScreenshotPlan plan(c.pattern, c.every);
        EXPECT_EQ(plan.isDue(c.frame, c.isLast), c.due) << c.pattern << " frame " << c.frame;
        EXPECT_EQ(plan.fileFor(c.frame), c.file) << c.pattern;
    }
}

}  // namespace
