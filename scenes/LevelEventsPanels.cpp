// Level-event screens (1280×720 design size). The finish shows the level-complete dialog first (7 s after
// the finish) and the score card a second later. The screen's adverts take the bottom strip (a banner) and
// the space over the dialog (a promoted app), so the dialog moves up a little and the card lies between it
// and the banner: nothing covers anything.
#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuilder.h"
#include "scenes/LevelEventsParts.h"
#include "scenes/UiKit.h"

namespace {
using eng::Object;
namespace color = ui::color;

constexpr float kWidth = 880;
// Centres from the screen's centre: the dialog from 204 to 564 units up the screen, the card from 78 to
// 196, the banner under 71 and the promoted app over 576.
constexpr float kDialogY = 24, kDialogHeight = 360;
constexpr float kCardY = -223, kCardHeight = 118;
constexpr float kColumn = 220;

struct ScoreColumn {
  eng::Slider* slider;
  eng::Text* value;
};

ScoreColumn scoreColumn(Object* card, const char* caption, const char* sliderName, const char* textName, float x, float maxValue,
                        eng::Vec4 fill) {
  ui::label(card, std::string(sliderName) + "Caption", caption, {{0.5f, 1}, {x, -24}, {200, 36}}, 28);
  eng::Text* v = ui::label(card, textName, "+0", {{0.5f, 1}, {x, -62}, {200, 40}}, 36, color::Yellow);
  eng::Slider* s = ui::bar(card, sliderName, {{0.5f, 1}, {x, -96}, {180, 16}}, maxValue, fill);
  return {s, v};
}

void buildScoreCard(LevelEventsUi& out) {
  Object* screen = out.CompletePanel;
  if (Object* dialog = screen->findChild("CompleteDialog"))
    eng::UiBuilder::place(*dialog, {{0.5f, 0.5f}, {0, kDialogY}, {kWidth, kDialogHeight}});
  Object* card = &ui::panel(screen, "PointsPanel", {{0.5f, 0.5f}, {0, kCardY}, {kWidth, kCardHeight}}, color::Panel)->object();
  // The sliders reach the highest targets (100, 149, 49) and keep fractions, or a phase would never end.
  const ScoreColumn time = scoreColumn(card, "TIME", "TimeSlider", "TTimeText", -1.5f * kColumn, 100, color::Blue);
  const ScoreColumn stunts = scoreColumn(card, "STUNTS", "StuntsSlider", "SStuntsText", -0.5f * kColumn, 150, color::Orange);
  const ScoreColumn bonus = scoreColumn(card, "BONUS", "BonusSlider", "BBonusText", 0.5f * kColumn, 50, color::Purple);
  out.TimeSlider = time.slider;
  out.TTimeText = time.value;
  out.StuntsSlider = stunts.slider;
  out.SStuntsText = stunts.value;
  out.BonusSlider = bonus.slider;
  out.BBonusText = bonus.value;

  ui::panel(card, "TotalRule", {{0.5f, 0.5f}, {kColumn, 0}, {3, kCardHeight - 30}}, {1, 1, 1, 0.25f}, false);
  ui::label(card, "TotalCaption", "CASH EARNED", {{0.5f, 1}, {1.5f * kColumn - 4, -24}, {200, 36}}, 23);
  ui::icon(card, "TotalCoin", eng::Icon::Coin, {{0.5f, 1}, {1.5f * kColumn - 62, -70}, {40, 40}});
  out.cashEarned = ui::label(card, "cashEarned", "", {{0.5f, 1}, {1.5f * kColumn + 26, -70}, {130, 44}}, 38, color::Yellow);
  out.cashEarned->alignment = eng::TextAlign::MiddleLeft;
  card->setActive(false);
  out.PointsPanel = card;
}
}  // namespace

LevelEventsUi buildLevelEventsUi(Object& root) {
  LevelEventsUi out;
  // Shown at a hit, above where the fail dialog opens 5 s later.
  out.FailText = &ui::label(&root, "FailText", "WRECKED!", {{0.5f, 1}, {0, -95}, {900, 120}}, 100, color::Red)->object();
  out.FailText->setActive(false);

  // Under the Death-mode health bar, clear of the buttons in the top corners.
  Object* flag = &ui::panel(&root, "PointsAdded", {{0.5f, 1}, {0, -140}, {260, 70}}, {0.05f, 0.07f, 0.14f, 0.8f})->object();
  ui::icon(flag, "FlagStar", eng::Icon::Star, {{0, 0.5f}, {42, 0}, {46, 46}}, color::Yellow);
  ui::label(flag, "FlagText", "FLAG!", {{0.5f, 0.5f}, {24, 0}, {180, 60}}, 40, color::Yellow);
  flag->setActive(false);
  out.PointsAdded = flag;

  // Between the steering buttons and the pedals, above the speed readout; nothing in the game fills it,
  // so it stays hidden.
  Object* parking = &ui::panel(&root, "ParkingBar", {{0.5f, 0}, {0, 150}, {320, 56}}, {0.05f, 0.07f, 0.14f, 0.8f})->object();
  out.PBar = ui::bar(parking, "PBar", {{0.5f, 0.5f}, {0, 0}, {280, 24}}, 1, color::Green);
  parking->setActive(false);
  out.ParkingBar = parking;

  out.CompletePanel = root.findChild("CompletePanel");
  if (out.CompletePanel) buildScoreCard(out);
  return out;
}
