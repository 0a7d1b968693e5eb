// The vehicle kinds' driving figures and body plans, read from the shipped vehicles.xml.
#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "packages/cars/CarSettings.h"
#include "scenes/VehicleModels.h"

/// How a kind's body is drawn: the fall of its nose and tail, the round of its corners, the rake of
/// its glass.
struct BodyPlan {
  float noseDrop = 0.14f, noseRun = 1.0f;
  float tailDrop = 0.08f, tailRun = 0.5f;
  float corner = 0.25f, chamfer = 0.1f;
  float rake = 1.3f, rearRake = 1.0f, tumble = 0.14f;
  bool fenders = false;
  float widthShare = 1;
};

/// Where an exhaust pipe ends, in the car's frame, as a share of the car's size plus metres, so one row
/// serves every size of its kind.
struct ExhaustPoint {
  enum class From { Frame, Underside, BodyTop };
  float x = 0.35f, xOfWidth = -0.5f;
  float y = 0.08f;
  From yFrom = From::Underside;
  float z = -0.05f, zOfLength = -0.5f;
};

struct KindData {
  float mass = 1200, torque = 260, topSpeed = 160, grip = 1.5f, spring = 35000, damper = 4500, steer = 34;
  float suspension = 0.2f;
  cars::DriveType drive = cars::DriveType::Front;
  std::optional<float> finalDrive, steerRise, steerReturn, yawDamping, corneringGrip, selfAlign, airPitchHold;
  BodyPlan plan;
  /// One pipe on the left at the back unless the file says otherwise.
  std::vector<ExhaustPoint> exhausts{ExhaustPoint{}};
};

/// Reads a vehicles file. On success its table replaces the one in use and the result is empty; on a
/// fault nothing changes and the result says "file:line: what is wrong".
std::string loadVehicleData(const std::filesystem::path& file);

/// Reads "vehicles.xml" in the data folder, logging a fault; a table already in use stays.
void loadShippedVehicleData(const std::filesystem::path& dataFolder);

/// The showroom's table the file's vehicle rows fill; everyone else reads it through vehicleDefs().
std::array<VehicleDef, kVehicleCount>& vehicleTable();

/// The kind's row of the table in use (the plain figures until a file has been read).
const KindData& kindData(VehicleKind kind);
