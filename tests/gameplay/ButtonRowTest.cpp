// A row of panel buttons: the shown ones stand centred, and more than fit close up inside the row.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/ui/RectTransform.h"
#include "gameplay/ButtonRow.h"

TEST(ButtonRow, ShownButtonsStandCentredAndAFourthFitsInsideTheRow) {
  eng::Engine engine;
  eng::Scene& s = engine.loadEmptyScene("Row");
  eng::Object* row = s.createObject("Row");
  std::vector<eng::RectTransform*> buttons;
  for (int i = 0; i < 4; ++i) buttons.push_back(s.createObject("Button", row)->add<eng::RectTransform>());
  auto* layout = row->add<ButtonRow>();
  layout->width = 860;
  layout->arrange();
  // Four at 268 apart would reach 1,072 units: they close up to share the 860.
  for (eng::RectTransform* b : buttons) {
    EXPECT_LE(std::abs(b->anchoredPosition.x) + b->sizeDelta.x / 2, 430.0f + 1e-3f);
    EXPECT_LT(b->sizeDelta.x, 250.0f);
  }
  EXPECT_NEAR(buttons[0]->anchoredPosition.x + buttons[3]->anchoredPosition.x, 0, 1e-3f);
  // With one hidden, three fit again at their own width and spacing, centred.
  buttons[0]->object().setActive(false);
  layout->arrange();
  EXPECT_FLOAT_EQ(buttons[1]->anchoredPosition.x, -268);
  EXPECT_FLOAT_EQ(buttons[2]->anchoredPosition.x, 0);
  EXPECT_FLOAT_EQ(buttons[3]->anchoredPosition.x, 268);
  EXPECT_FLOAT_EQ(buttons[1]->sizeDelta.x, 250);
}
