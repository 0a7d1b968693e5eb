// What a replay records of the course and the vehicles besides their poses: the moving and switching
// objects of the course being driven, the labels of the vehicle's parts whose switching shows an event,
// and the rider's ragdoll once a crash has thrown it off the bike.
#pragma once

#include <vector>

#include "replay/ReplayRecorder.h"

class BikerAnim;

/// The course's timed hazards, rotators, moving spike strips, pickups, flags and spikes (only the level
/// that shows, nothing under a vehicle).
std::vector<ReplayWorldSource> findReplayWorld(eng::Scene& scene, const std::vector<eng::Object*>& vehicles);
/// A timed hazard's world pose from its recorded motion and clock, as the hazard poses itself.
ReplayPose timedHazardPose(const ReplayWorldTrack& track, float clock);
/// The fireball on each vehicle.
std::map<const eng::Object*, std::string> replayPartLabels(const std::vector<eng::Object*>& vehicles);
/// Empty until the rider's ragdoll is out; then the ragdoll first and its bones after it, for as long as
/// it is out (empty again once the restart has removed it, until the next crash throws him off).
std::function<std::vector<eng::Object*>()> detachedRagdoll(eng::Scene& scene, const BikerAnim* rider);
