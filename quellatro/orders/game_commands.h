// Game commands of the immediate path: the management screens' actions in a network game. A
// command is one record (16-bit id, 2 unused bytes, 32-bit originator, payload) that travels
// to the host as message 21 and from the host to everyone else as message 22; every machine
// applies the commands in the host's order. The record's length travels as the message's.
#pragma once

#include <cstdint>

class CGameScreen;
class CNetSession;
class COrder;

inline constexpr int kCommandIssueOrder = 21;
inline constexpr int kCommandCancelOrder = 22;
/// The header in front of every command's payload.
inline constexpr uint32_t kCommandHeader = 8;
/// A command 21 carries its packed order from this offset on.
inline constexpr uint32_t kIssueOrderFixed = 48;
inline constexpr uint32_t kCancelOrderLength = 36;

/// The shortest record of a command id: the length of its payload's shape; the bare header for
/// ids without one (they travel and change nothing).
uint32_t GameCommandShape(int id);

/// The game screen on the current window layer; null when that layer has none.
CGameScreen* FindGameScreen();

/// Applies one command on this machine whatever the window layer shows: the world lock, then
/// the session's; this machine's own command completes the screen's pending action (at once,
/// or when the screen is next stepped), any other runs its remote application.
void ApplyGameCommand(CNetSession& net, const uint8_t* record, uint32_t length);
/// The world part of another machine's command: the remote application of its id.
void RunRemoteApplication(const uint8_t* record, uint32_t length);
/// The remote applications of the person actions (ids 1 to 20 and 23 to 47); 1 when the world
/// changed.
int ApplyRemotePersonAction(const uint8_t* record, uint32_t length);
/// Commands 21 and 22 on a machine other than the originator (remote_orders.cpp): 1 when the
/// order was given or removed, 0 when the record was dropped.
int ApplyRemoteIssueOrder(const uint8_t* record, uint32_t length);
int ApplyRemoteCancelOrder(const uint8_t* record, uint32_t length);
/// The order packed into a command 21: its packed length must fit the message, its unpacked
/// size at most the largest order record, the unpacking bounded and the order one that
/// `COrder::LoadFromMessage` takes. 1 with the order in `out` (ids left as they were).
int UnpackIssuedOrder(const uint8_t* record, uint32_t length, COrder& out);
/// 1 when a peer playing `gang` (0..3) may post the order command 21 or 22: its gang byte
/// and the carrier (and the member named) are that gang's.
int OrderCommandIsTheGangs(const uint8_t* record, uint32_t length, int gang);

#include <vector>

class CMapObject;
/// The record of command 21 for an order to the carrier of the class (1 the lieutenant with
/// the chosen member or none, 2 the accountant, 3 the lawyer; only that carrier's fields are
/// filled): the order saved with its references and packed behind the 48 fixed bytes. The
/// id and the originator are the poster's to write.
std::vector<uint8_t> MakeIssueOrderCommand(int carrierClass, CMapObject* carrier, CMapObject* member, int gang,
                                           COrder& order);
/// The 36 bytes of command 22 for the queued order with the key.
std::vector<uint8_t> MakeCancelOrderCommand(int carrierClass, CMapObject* carrier, int32_t key);
