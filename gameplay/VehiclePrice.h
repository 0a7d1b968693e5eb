// What each showroom vehicle costs and the price label it shows; the two are separate data.
#pragma once

#include <optional>
#include <string_view>

struct VehiclePrice {
  /// The exact text of the price label while the vehicle is locked.
  std::string_view label;
  /// What a purchase requires and takes.
  int price = 0;
};

/// Vehicles 1 to 26 have a price; vehicle 0 and any other number have none.
std::optional<VehiclePrice> vehiclePrice(int vehicle);
