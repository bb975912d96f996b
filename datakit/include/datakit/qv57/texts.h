// The football game's table of fixed texts, textd.blk: a version byte (0xAA), the 16-bit size
// S of the text block, four reserved bytes and S bytes of zero-terminated texts, text n being
// the n-th string from 0.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace datakit::qv57 {

/// Texts the game knows by number.
constexpr int kTextCount = 1382;

/// The file for the texts (code page 437); the block size field holds their total length.
std::vector<uint8_t> textdBlk(const std::vector<std::string>& texts, uint8_t version = 0xAA);
/// The default installation's texts: every number the game reads at start-up has its wording
/// (weekdays, the program-error notice, dialog buttons, message-box title, calculator); the
/// others hold a short placeholder naming their number.
std::vector<std::string> defaultTexts();
/// The press's texts: the info viewer's and the referee's wording.
void pressTexts(std::vector<std::string>& texts);
/// The texts of the club information window and the player card.
void clubWindowTexts(std::vector<std::string>& texts);
/// The texts of the stadium pages and the construction payment.
void stadiumTexts(std::vector<std::string>& texts);
/// The texts of the finance menu's credit, real-estate and overview pages.
void financeTexts(std::vector<std::string>& texts);
/// The texts of the club menu's balance, marketing and investment pages.
void clubMenuTexts(std::vector<std::string>& texts);

}  // namespace datakit::qv57
