// The issue of an order: the order built from the dialog's fields, handed to its recipient
// (at once, or through the host in a network game), the recipient's checks with their
// refusals, the repeat warning, cancelling, and the refitting of a recipient's orders.
#pragma once

/// A lawyer's go-straight order that passed his check ends the game: the display fades, the
/// city's game end becomes 4 ("Go Straight") and the hall of fame takes every gang a person
/// plays. Every machine of a network game runs it for the order.
void EndGameGoingStraight();
