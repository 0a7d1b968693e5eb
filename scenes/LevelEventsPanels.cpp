// Level-event screens (1280×720 design size). The finish shows the level-complete dialog first (7 s after
// the finish) and the score card a second later, so the card sits above the dialog instead of over it.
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

constexpr float kCardWidth = 880, kCardHeight = 270;
// Centres of the card and of the dialog below it, from the screen's centre.
constexpr float kCardY = 213, kDialogY = -168, kDialogHeight = 360;

struct ScoreRow {
  eng::Slider* slider;
  eng::Text* value;
};

ScoreRow scoreRow(Object* card, const char* caption, const char* sliderName, const char* textName, float y, float maxValue,
                  eng::Vec4 fill) {
  eng::Text* c = ui::label(card, std::string(sliderName) + "Caption", caption, {{0, 1}, {125, y}, {200, 50}}, 34);
  c->alignment = eng::TextAlign::MiddleLeft;
  eng::Slider* s = ui::bar(card, sliderName, {{0.5f, 1}, {40, y}, {400, 30}}, maxValue, fill);
  eng::Text* v = ui::label(card, textName, "+0", {{1, 1}, {-95, y}, {150, 50}}, 38, color::Yellow);
  v->alignment = eng::TextAlign::MiddleRight;
  return {s, v};
}

void buildScoreCard(LevelEventsUi& out) {
  Object* screen = out.CompletePanel;
  if (Object* dialog = screen->findChild("CompleteDialog"))
    eng::UiBuilder::place(*dialog, {{0.5f, 0.5f}, {0, kDialogY}, {kCardWidth, kDialogHeight}});
  Object* card = &ui::panel(screen, "PointsPanel", {{0.5f, 0.5f}, {0, kCardY}, {kCardWidth, kCardHeight}}, color::Panel)->object();
  // The sliders reach the highest targets (100, 149, 49) and keep fractions, or a phase would never end.
  const ScoreRow time = scoreRow(card, "TIME", "TimeSlider", "TTimeText", -48, 100, color::Blue);
  const ScoreRow stunts = scoreRow(card, "STUNTS", "StuntsSlider", "SStuntsText", -108, 150, color::Orange);
  const ScoreRow bonus = scoreRow(card, "BONUS", "BonusSlider", "BBonusText", -168, 50, color::Purple);
  out.TimeSlider = time.slider;
  out.TTimeText = time.value;
  out.StuntsSlider = stunts.slider;
  out.SStuntsText = stunts.value;
  out.BonusSlider = bonus.slider;
  out.BBonusText = bonus.value;

  ui::panel(card, "TotalRule", {{0.5f, 1}, {0, -203}, {kCardWidth - 80, 3}}, {1, 1, 1, 0.25f}, false);
  eng::Text* caption = ui::label(card, "TotalCaption", "CASH EARNED", {{0.5f, 1}, {-110, -236}, {330, 56}}, 38, color::White);
  caption->alignment = eng::TextAlign::MiddleRight;
  ui::icon(card, "TotalCoin", eng::Icon::Coin, {{0.5f, 1}, {90, -236}, {46, 46}});
  out.cashEarned = ui::label(card, "cashEarned", "", {{0.5f, 1}, {225, -236}, {200, 56}}, 44, color::Yellow);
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

  // Between the steering buttons and the pedals; nothing in the game fills it, so it stays hidden.
  Object* parking = &ui::panel(&root, "ParkingBar", {{0.5f, 0}, {0, 60}, {320, 56}}, {0.05f, 0.07f, 0.14f, 0.8f})->object();
  out.PBar = ui::bar(parking, "PBar", {{0.5f, 0.5f}, {0, 0}, {280, 24}}, 1, color::Green);
  parking->setActive(false);
  out.ParkingBar = parking;

  out.CompletePanel = root.findChild("CompletePanel");
  if (out.CompletePanel) buildScoreCard(out);
  return out;
}
