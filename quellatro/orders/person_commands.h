// The person commands of the management screens that the people and the gangs rely on: the
// go-straight order, the purchase of the accountant's vehicle and the three commands on a
// kidnapped person (assault, kill, release).
#pragma once

#include <cstdint>
#include <vector>

class CGangLeader;
class CGangMember;
class CHood;
class CTargetTracker;

/// Issuing the go-straight order ends the game with outcome 4.
void GoStraightCommand();

/// The gang's tracker on the captive; null when it holds none.
CTargetTracker* FindTrackerOn(CGangLeader* gang, const CGangMember* captive);
/// A beating by the party: its best Fists and best Intelligence go to the tracker; 0 when the
/// gang holds no tracker on the captive.
int AssaultCaptive(CGangLeader* gang, const CGangMember* captive, const std::vector<CHood*>& party);
/// The captive is lost to his gang; 0 without a tracker.
int KillCaptive(CGangLeader* gang, const CGangMember* captive);
/// The captive is let go and the tracker dropped; 0 without a tracker.
int ReleaseCaptive(CGangLeader* gang, CGangMember* captive);

/// Vehicle choices of the equipment page.
enum : int { VEHICLE_CHOICE_CAR = 0, VEHICLE_CHOICE_TRUCK = 1, VEHICLE_CHOICE_ROADSTER = 2 };
/// Buys the gang's accountant a new vehicle of the choice, parked near the gang's base, for the
/// price out of the gang's cash; a vehicle he had goes to the gang's vehicles. 0 without an
/// accountant or for another choice.
int BuyAccountantVehicle(CGangLeader* gang, int choice, int32_t price);
