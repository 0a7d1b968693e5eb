// Gameplay controller: browsing, buying and confirming vehicles in the showroom.
#include "engine/core/Engine.h"
#include "engine/ui/Text.h"
#include "gameplay/CountDown.h"
#include "gameplay/MAPlayUI.h"
#include "gameplay/VehiclePrice.h"
#include "packages/cars/CarController.h"
#include "progress/ProgressKeys.h"

namespace {
void show(eng::Object* o, bool active) {
  if (o) o->setActive(active);
}
}  // namespace

// Vehicle 0 belongs to the player with no store entry. A number without a price row is not owned
// whatever the store holds, and the others are owned only when their car key holds exactly 1.
bool MAPlayUI::owned(int index) const {
  if (index == 0) return true;
  if (!vehiclePrice(index)) return false;
  return engine().store().getInt(ProgressKeys::carKey(index)) == 1;
}

void MAPlayUI::CarCheck() {
  if (owned(ModleNum)) {
    show(buybtn, false);
    show(Selectbtn, true);
    show(LockImage, false);
    return;
  }
  show(buybtn, true);
  show(Selectbtn, false);
  show(LockImage, true);
  // The text is the label, which is separate from the sum charged: vehicle 3 shows " 3000" while
  // buyCars takes 2500.
  if (auto price = vehiclePrice(ModleNum); price && CashRequired) CashRequired->text = std::string(price->label);
}

// Cash equal to the price is enough. A vehicle without a price takes the low-cash branch, so
// nothing is charged or stored for it.
void MAPlayUI::buyCars() {
  eng::PreferencesStore& store = engine().store();
  const auto price = vehiclePrice(ModleNum);
  const int cashin = store.getInt(ProgressKeys::Cashin);
  if (price && cashin >= price->price) {
    store.setInt(ProgressKeys::Cashin, cashin - price->price);
    store.setInt(ProgressKeys::carKey(ModleNum), 1);
    if (cash) cash->text = " " + std::to_string(cashin - price->price);
    show(buybtn, false);
    // One notice at a time: they share their place on screen.
    show(LowCashText, false);
    show(PurchasedText, true);
  } else {
    show(PurchasedText, false);
    show(LowCashText, true);
  }
  invoke("textoff", kNoticeSeconds);
  // Reads ownership back from the store, so a purchase just made swaps the buy button and lock for
  // the select button.
  CarCheck();
}

void MAPlayUI::textoff() {
  show(PurchasedText, false);
  show(LowCashText, false);
}

// A step inside the list runs as a routine under stepPending_; from the last vehicle the wrap to
// vehicle 0 happens at once, with every model hidden first.
void MAPlayUI::NextModleBtn() {
  if (stepPending_) return;
  if (ModleNum < int(CarModle.size()) - 1) {
    stepPending_ = true;
    startRoutine("NextCar");
    return;
  }
  for (eng::Object* v : CarModle) show(v, false);
  show(vehicle(0), true);
  ModleNum = 0;
  CarCheck();
}

// ModleNum moves only after the wait. The pending flag keeps a second press from starting another
// step on the old number, so the bound checked in NextModleBtn still holds here.
eng::Routine MAPlayUI::NextCar() {
  co_await eng::WaitSeconds(0.001f);
  show(vehicle(ModleNum), false);
  ++ModleNum;
  show(vehicle(ModleNum), true);
  CarCheck();
  stepPending_ = false;
}

void MAPlayUI::PreviousModleBtn() {
  if (stepPending_) return;
  if (ModleNum > 0) {
    stepPending_ = true;
    startRoutine("PreviousCar");
    return;
  }
  for (eng::Object* v : CarModle) show(v, false);
  ModleNum = int(CarModle.size()) - 1;
  show(vehicle(ModleNum), true);
  CarCheck();
}

// Unlike NextCar, this hides the old model before the wait, so the stand is empty until the new
// one is shown.
eng::Routine MAPlayUI::PreviousCar() {
  show(vehicle(ModleNum), false);
  co_await eng::WaitSeconds(0.001f);
  --ModleNum;
  show(vehicle(ModleNum), true);
  CarCheck();
  stepPending_ = false;
}

void MAPlayUI::ModleSelctionBtn() { confirmVehicle(true); }

void MAPlayUI::confirmVehicle(bool remember) {
  if (remember) engine().store().setInt(ProgressKeys::MNum, ModleNum);
  show(CarSelectionPanel, false);
  show(RcPanel, true);
  show(drivecam, true);
  show(carscam, false);
  // The countdown sits on the controller's own object and is enabled last, after the panels and
  // cameras have changed over to driving.
  if (auto* countDown = object().get<CountDown>()) countDown->setEnabled(true);
}

bool MAPlayUI::ridesBike() const {
  const eng::Object* v = vehicle(ModleNum);
  return v && v->findChild("rigid_bike");
}

void MAPlayUI::cameraReverse() {
  if (ModleNum < 0 || std::size_t(ModleNum) >= CarModle.size() || !CarModle[std::size_t(ModleNum)]) return;
  // Only a car reacts; the motorbike carries no car controller.
  if (auto* car = CarModle[std::size_t(ModleNum)]->get<cars::CarController>()) car->camreverser = true;
}
