// Price rows. Labels and prices are kept apart on purpose: for vehicles 3 to 7 and 10 to 14 they differ,
// and the top tier's label has no leading space.
#include "gameplay/VehiclePrice.h"

#include <array>

namespace {
const std::array<VehiclePrice, 15> kPriced{{
    {"", 0},  // vehicle 0 is free and never shows a price
    {" 1500", 1500},
    {" 2000", 2000},
    {" 3000", 2500},
    {" 3500", 3000},
    {" 4000", 3500},
    {" 4500", 4000},
    {" 1500", 4500},
    {" 5000", 5000},
    {" 6000", 6000},
    {" 7000", 15000},
    {" 8500", 15000},
    {" 10000", 15000},
    {" 12000", 15000},
    {" 14500", 15000},
}};
constexpr VehiclePrice kTopTier{"15000", 15000};
constexpr int kLastPriced = 26;
}  // namespace

std::optional<VehiclePrice> vehiclePrice(int vehicle) {
  if (vehicle < 1 || vehicle > kLastPriced) return std::nullopt;
  if (vehicle < int(kPriced.size())) return kPriced[std::size_t(vehicle)];
  return kTopTier;
}
