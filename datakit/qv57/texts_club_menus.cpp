// The texts of the club menu's balance, marketing and investment pages.
#include "datakit/qv57/texts.h"

namespace datakit::qv57 {

void clubMenuTexts(std::vector<std::string>& texts) {
    auto set = [&texts](int n, const char* text) { texts[size_t(n)] = text; };
    // The balance's summary rows.
    const char* const summary[6] = {"Liga-Heimspiele", "Weitere Heimspiele", "Zuschauer",
                                    "Eintrittspreis",  "Zuschauerschnitt",   "Kontostand"};
    for (int i = 0; i < 6; ++i) set(6 + i, summary[i]);
    // The balance's items: 785 + item, but items 0, 2 and 14 have numbers of their own (their
    // numbers carry other screens' texts).
    const struct {
        int n;
        const char* text;
    } items[] = {
        {1260, "Fernsehgelder"},   {786, "Werbung"},          {1261, "Sponsoren"},     {788, "Eintritt"},
        {789, "Stadion"},          {790, "Zinsen, Sonstiges"}, {791, "Transfers"},      {792, "Geh\x84lter"},
        {793, "Stadionkosten"},    {794, "Jugendf\x94rderung"}, {795, "Trainer"},        {796, "\x8e" "rzte"},
        {797, "Personal"},         {798, "Transfers"},        {1262, "Werbekampagne"}, {800, "Pressearbeit"},
        {801, "Zinsen, Raten"},    {802, "Sonstiges"},
    };
    for (const auto& i : items) set(i.n, i.text);
    set(903, "Bilanzprognose");
    set(904, "In der Ansicht \"Bisher\" k\x94nnen keine Werte ge\x84ndert werden.");
    set(901, "Fehlbetrag");
    set(902, "\x9a" "berschu\xe1");
    // Marketing: investments and the extension of an ended contract.
    set(148, "Fanartikel bestellen");
    set(149, "Investition im Monat");
    set(271, "Der Vertrag mit ");
    set(272, " ist ausgelaufen. Sie k\x94nnen ihn zu den alten Bedingungen verl\x84ngern. Wollen Sie?");
    set(273, "Der Vertrag mit ");
    set(274, " ist ausgelaufen");
    set(275, " und wird nicht verl\x84ngert.");
    set(1074, "Die Fanartikel sind noch nicht verkauft. Bestellen Sie sp\x84ter wieder.");
    set(1075, "Die Fanartikel sind bestellt und kommen in den n\x84" "chsten Monaten in den Verkauf.");
}

}  // namespace datakit::qv57
