// Countdown: halves round to the even neighbour, "GO" below 1, and the Timer's clean-up.
#include "tests/gameplay/GameplayFixture.h"

using CountDownTest = GameplayFixture;

TEST_F(CountDownTest, ShownNumberRoundsHalvesToEven) {
  open();
  c->ModleSelctionBtn();
  // A stopped clock leaves timeLeft exactly where it is put.
  engine.time().setTimeScale(0);
  struct Case {
    float timeLeft;
    const char* shown;
  };
  for (const Case& k : {Case{3.0f, "3"}, Case{2.5f, "2"}, Case{2.49f, "2"}, Case{1.5f, "2"}, Case{1.49f, "1"},
                        Case{1.0f, "1"}, Case{0.99f, "GO"}}) {
    countDown->timeLeft = k.timeLeft;
    frames(1);
    EXPECT_EQ(countDown->text->text, k.shown) << k.timeLeft;
  }
  EXPECT_FLOAT_EQ(countDown->text->fontSize, 100);
}

TEST_F(CountDownTest, RunsFromThreeToGoThenHidesAndRestoresTheTimeScale) {
  open();
  c->ModleSelctionBtn();
  frames(1);
  EXPECT_EQ(countDown->text->text, "3");
  frames(50);  // about a second: 3 - 0.7 = 2.3
  EXPECT_EQ(countDown->text->text, "2");
  frames(70);
  EXPECT_EQ(countDown->text->text, "1");
  frames(25);  // below 1 after 2.86 s
  EXPECT_EQ(countDown->text->text, "GO");
  engine.time().setTimeScale(0.3f);
  frames(150);  // 0.9 s of game time
  EXPECT_TRUE(countDown->StartingPanel->activeSelf()) << "Timer waits a second of game time";
  frames(20);
  EXPECT_FALSE(countDown->StartingPanel->activeSelf());
  EXPECT_FALSE(countDown->text->object().activeSelf());
  EXPECT_FALSE(countDown->enabled());
  EXPECT_FLOAT_EQ(engine.time().timeScale(), 1.0f);
}
