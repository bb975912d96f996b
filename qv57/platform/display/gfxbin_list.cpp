// The builder's list of gfx.bin: which picture of which .all file becomes picture n. The
// numbers are constants all over the game; the order here fixes them.
#include <cstdio>
#include <map>
#include <string>

#include "platform/display/gfxbin.h"

namespace {

class List {
public:
    std::vector<Gfx_Build_Entry> entries;

    void whole(const std::string& name, int w, int h) { entries.push_back({name, Gfx_Whole, 0, 0, int16_t(w), int16_t(h)}); }
    void into(const std::string& name) { entries.push_back({name, Gfx_Into, 0, 0, 640, 480}); }
    void at(const std::string& name, int x, int y, int w, int h, Gfx_Take take = Gfx_Part) {
        entries.push_back({name, take, int16_t(x), int16_t(y), int16_t(w), int16_t(h)});
    }
    /// count rectangles of w x h laid out in rows across the source sheet.
    void parts(const std::string& name, int count, int w, int h, int perRow = 0) {
        Cursor& c = cursors[name];
        int width = perRow > 0 ? perRow * w : 640;
        for (int i = 0; i < count; ++i) {
            if (c.x > 0 && c.x + w > (c.width ? c.width : width)) {
                c.x = 0;
                c.y += c.row;
                c.row = 0;
            }
            if (!c.width) c.width = width;
            at(name, c.x, c.y, w, h);
            c.x += w;
            if (h > c.row) c.row = h;
        }
    }
    /// Starts a new row of rectangles in a source (a grid of its own).
    void newRow(const std::string& name) {
        Cursor& c = cursors[name];
        c.y += c.row;
        c.x = 0;
        c.row = 0;
    }

private:
    struct Cursor {
        int x = 0, y = 0, row = 0, width = 0;
    };
    std::map<std::string, Cursor> cursors;
};

std::string fmt(const char* f, int v) {
    char b[32];
    std::snprintf(b, sizeof b, f, v);
    return b;
}

// The tactics pictures 694-751, each at its own size, in rows of the sheet.
void tactics(List& l) {
    struct Group {
        int count, w, h, grow;  // grow: height added per picture of a four-way group
    };
    const Group groups[] = {{2, 48, 40, 0}, {1, 14, 14, 0}, {4, 40, 52, 0}, {4, 44, 56, 0}, {4, 40, 14, 5},
                            {4, 48, 14, 5}, {4, 40, 14, 6}, {4, 14, 10, 0}, {17, 28, 32, 0}, {1, 16, 16, 0},
                            {1, 13, 12, 0}, {1, 16, 16, 0}, {1, 14, 14, 0}};
    int x = 0, y = 0, row = 0, n = 0;
    auto put = [&](int w, int h) {
        if (x + w > 640) x = 0, y += row, row = 0;
        l.at("taktik1.all", x, y, w, h);
        x += w;
        row = h > row ? h : row;
        ++n;
    };
    for (const Group& g : groups) {
        for (int i = 0; i < g.count; ++i) put(g.w, g.h + g.grow * i);
        // The ten slider bars follow the orientation symbols.
        if (g.w == 14 && g.h == 10)
            for (int i = 0; i < 10; ++i) put(20 + 6 * i, 5);
    }
}

std::vector<Gfx_Build_Entry> build() {
    List l;
    l.whole("start.all", 640, 480);                      // 0 the title picture
    l.whole("hghauptm.all", 640, 480);                   // 1 main-menu background
    l.parts("saison.all", 2, 64, 80);                    // 2-3 switch icons
    l.parts("saison.all", 2, 80, 80);                    // 4-5 corner figure
    l.parts("saison.all", 2, 64, 80);                    // 6-7
    l.parts("saison.all", 2, 64, 80);                    // 8-9 shadows of 2 and 3
    l.parts("buttons.all", 4, 40, 56);                   // 10-13 page arrows (11, 13)
    l.parts("buttons.all", 2, 160, 18);                  // 14-15 marker strips of 16 x 18 cells
    l.parts("buttons.all", 2, 16, 16);                   // 16-17 selector markers
    l.at("suchsym.all", 0, 0, 180, 18);                  // 18 the search chart's balance symbols, ten of 18 x 18
    l.at("suchsym.all", 0, 18, 12, 36);                  // 19 its value-development mark
    l.parts("pfeile1.all", 3, 32, 32);                   // 20-22 arrows
    l.at("wettersy.all", 0, 0, 64, 182);                 // 23 weather symbols
    // 24-36 the 3-D page's option pictures, each at the size of its place on the page.
    {
        static const int16_t sizes[13][2] = {{43, 27}, {43, 27}, {42, 27}, {43, 27}, {43, 27}, {42, 27}, {43, 27},
                                             {43, 27}, {43, 27}, {33, 21}, {22, 14}, {12, 8},  {43, 27}};
        int x = 0;
        for (const auto& wh : sizes) {
            l.at("3doptbut.all", x, 0, wh[0], wh[1]);
            x += wh[0];
        }
    }
    l.at("boerse.all", 0, 0, 440, 3);                    // 37 the share table's top and bottom edge
    l.at("boerse.all", 0, 4, 3, 238);                    // 38 its sides and divider
    l.at("boerse.all", 4, 4, 440, 2);                    // 39 the rules around the ticker
    l.at("boerse.all", 0, 244, 192, 94);                 // 40 the 6 x 12 picture font
    l.at("boerse.all", 200, 244, 120, 40);               // 41
    l.at("raster.all", 0, 0, 64, 64);                    // 42
    l.at("raster.all", 64, 0, 10, 10);                   // 43 share marker: bought below today's price
    l.at("raster.all", 80, 0, 10, 10);                   // 44 share marker: bought at or above it
    l.at("raster.all", 96, 0, 64, 64);                   // 45 the share table's background
    l.parts("aufsymbo.all", 22, 24, 24);                 // 46-67 line-up symbols
    l.whole("trikot1.all", 32, 16);                      // 68 line-up colours of the own team
    l.whole("trikot2.all", 32, 16);                      // 69 and of the opponent
    for (int f = 0; f < 4; ++f) l.whole(fmt("feld%d.all", f), 440, 182);  // 70-73 pitches by kind
    l.whole("halle.all", 440, 182);                      // 74 indoor pitch
    l.whole("formaus.all", 440, 23);                     // 75 formation strip
    l.whole("formhal.all", 440, 23);                     // 76 indoor formation strip
    l.whole("raumdeck.all", 220, 91);                    // 77 zone ellipse
    l.parts("feldsym.all", 1, 24, 24);                   // 78
    l.whole("automat.all", 440, 74);                     // 79 Automatik panel
    l.whole("assist.all", 440, 370);                     // 80 automation table
    l.whole("assknopf.all", 96, 20);                     // 81 its button face
    // 82-153 bar pieces of styles 0-3: feet, bodies, heads of six colours each; one key column
    // at the left, bodies one pixel high.
    for (int s = 0; s < 4; ++s)
        for (int k = 0; k < 18; ++k) {
            const int widths[4] = {4, 17, 25, 33};
            l.at("balken.all", 35 * k, 8 * s, widths[s], k / 6 == 1 ? 1 : 3);
        }
    l.whole("bilanz.all", 440, 34);                      // 154 the balance page's strip
    l.whole("schiskal.all", 232, 30);                    // 155 the editor's referee scales
    l.whole("sterne.all", 162, 24);                      // 156 its strength stars, three cells
    l.whole("ligaschr.all", 1600, 23);                   // 157 its league-label sheet
    // 158-161 the settings' display icons, below the transfer decision's pictures: the five
    // leagues, the three foreign tables, the indoor tournament, friendlies and moved matches,
    // the nine cups in one strip.
    l.at("optio_1.all", 0, 174, 240, 28);                // 158
    l.at("optio_1.all", 240, 174, 144, 33);              // 159
    l.at("optio_1.all", 0, 207, 210, 60);                // 160
    l.at("optio_1.all", 0, 267, 376, 54);                // 161
    l.at("optio_1.all", 0, 24, 375, 70);                 // 162 the transfer decision's lower panel
    l.at("optio_1.all", 0, 94, 640, 80);                 // 163 its ball: 20 x 20 frames, 32 a row
    l.whole("tricol1a.all", 32, 16);                     // 164 text colours
    l.whole("tricol1b.all", 32, 16);                     // 165 second text colours
    l.at("colofbm.all", 0, 0, 32, 1);                    // 166 interface colours
    l.parts("buttons.all", 3, 48, 48);                   // 167-169 icon-button faces and shadow
    l.whole("dateidlg.all", 342, 220);                   // 170 file dialog
    l.parts("buttons.all", 2, 94, 118);                  // 171-172 function-key plates
    l.parts("imw.all", 2, 98, 320);                      // 173-174 strips
    l.whole("imoart.all", 432, 42);                      // 175 the six real-estate kind tiles, 72 x 42
    for (int i = 0; i <= 5; ++i) l.whole(fmt("imo%d.all", i), 820, 95);  // 176-181 ten objects of 82 x 95
    l.parts("antwort.all", 1, 230, 82);                  // 182-184 the interview's answer panels
    l.parts("antwort.all", 1, 232, 93);
    l.parts("antwort.all", 1, 234, 75);
    l.parts("tacho.all", 22, 72, 25);                    // 185-206 gauge steps
    l.whole("promis.all", 400, 80);                      // 207 the five public figures, 80 x 80
    l.whole("elements.all", 416, 51);                    // 208-211 the four interviewers' headers
    l.whole("bandex00.all", 416, 51);
    l.whole("bandex15.all", 416, 51);
    l.parts("elemente.all", 1, 416, 51);
    l.whole("pfeile.all", 384, 24);                      // 212 the move arrow's sixteen heads
    l.whole("bank.all", 78, 100);                        // 213 the bank of the credit page
    l.parts("elemente.all", 1, 40, 40);                  // 214
    l.parts("elemente.all", 1, 172, 30);                 // 215 the trophy icons, seven of 22-25 x 30
    l.whole("spielzt.all", 624, 31);                     // 216 play-time digits and words
    l.whole("bandel.all", 80, 158);                      // 217 the panorama's left end
    l.whole("bander.all", 80, 158);                      // 218 its right end
    l.whole("farben.all", 512, 1);                       // 219 32 shades of the 16 shirt colours
    l.whole("bkz0.all", 142, 24);                        // 220 the marketing overview strip
    for (int i = 1; i <= 5; ++i) l.whole(fmt("bkz%d.all", i), 4, 12);  // 221-225 board duration marks
    l.whole("tkz0.all", 32, 14);                         // 226
    for (char c = 'A'; c <= 'J'; ++c) l.whole(std::string("tkz") + c + ".all", 32, 14);  // 227-236 shirt marks
    l.whole("vkz0.all", 32, 14);                         // 237
    for (char c = 'A'; c <= 'E'; ++c) l.whole(std::string("vkz") + c + ".all", 32, 14);  // 238-242 TV marks
    for (char c = 'A'; c <= 'J'; ++c) l.whole(std::string("t0") + c + ".all", 100, 40);   // 243-252 shirt logos
    for (char c = 'A'; c <= 'J'; ++c) l.whole(std::string("wausw") + c + ".all", 132, 24);  // 253-262 offer logos
    l.parts("tvwerbe.all", 6, 86, 64);                   // 263-268 TV logos
    for (char c = 'A'; c <= 'E'; ++c) l.whole(std::string("wtvlw") + c + ".all", 132, 24);  // 269-273 TV offer logos
    l.whole("satelit.all", 420, 180);                    // 274 the TV page
    l.whole("satanim.all", 1120, 148);                   // 275 its animation, 7 frames of 160
    l.parts("picinves.all", 5, 143, 180);                // 276-280 the investment areas
    // 281-420: perimeter boards, number 281 + 10 (n - 1) + (L - A).
    for (int n = 1; n <= 14; ++n)
        for (char c = 'A'; c <= 'J'; ++c)
            l.whole(std::string("bande") + c + (n < 10 ? fmt("0%d", n) : fmt("%d", n)) + ".all", 80, 158);
    // 421-436: the boards without a sponsor (422 + board).
    for (int n = 0; n <= 15; ++n) l.whole(std::string("bandeX") + (n < 10 ? fmt("0%d", n) : fmt("%d", n)) + ".all", 80, 158);
    l.whole("rasen.all", 640, 480);                      // 437 grass
    l.parts("buttons2.all", 1, 48, 48);                  // 438
    l.whole("kalblatt.all", 108, 76);                    // 439 the desk's calendar sheet
    l.whole("kalring.all", 108, 12);                     // 440 its rings
    l.whole("kalzahl.all", 180, 27);                     // 441 the day's digits 0-9, 18 wide
    l.at("geldbalk.all", 0, 0, 124, 20);                 // 442 the money bar, empty
    l.at("geldbalk.all", 0, 20, 124, 20);                // 443 the money bar, full
    l.at("zeit.all", 0, 0, 72, 72);                      // 444 clock dial
    l.at("zeit.all", 0, 72, 480, 24);                    // 445 dial marks: 8 x 8 cells, 60 columns
    l.whole("zeitsym.all", 39, 32);                      // 446 newspaper symbol
    // The data editor's pop-ups.
    l.whole("suchwin.all", 200, 187);                    // 447 the player search window
    l.parts("stadionw.all", 4, 128, 72, 4);              // 448-451 the four stadium kinds
    l.whole("stadpan.all", 295, 328);                    // 452 the stadium panel
    l.whole("suchtext.all", 200, 64);                    // 453 the search text field
    l.whole("heimpin.all", 12, 20);                      // 454 the map's pin
    l.at("heimatw.all", 0, 0, 368, 328);                 // 455 the home region map panel
    l.at("heimatw.all", 0, 328, 368, 328);               // 456 its land mask
    l.parts("flags.all", 1, 60, 48);                     // 457
    l.parts("pictors.all", 2, 140, 21);                  // 458-459 eternal-table strip: active look, normal look
    l.newRow("pictors.all");
    l.parts("pictors.all", 2, 440, 64);                  // 460-461 high-score and goal-scorer headers
    l.parts("statis.all", 2, 374, 54);                   // 462-463 winners strip: active look, normal look
    l.newRow("statis.all");
    l.parts("statis.all", 4, 40, 60);                    // 464-467 minutes symbols
    l.newRow("saison.all");
    l.parts("saison.all", 1, 22, 10);                    // 468 possibilities step
    l.parts("butneu.all", 11, 72, 16, 1);                // 469-479 text-button faces, colour c = 469 + c
    for (int i = 1; i <= 9; ++i) l.whole(fmt("logo%d.all", i), 199, i <= 7 ? 81 : 165);  // 480-488 advertisements
    l.at("zeitung.all", 0, 0, 421, 364);                 // 489 the newspaper page
    l.at("zeitung.all", 421, 0, 44, 144);                // 490 its buttons, normal and pressed
    l.at("zeitung.all", 421, 144, 194, 2);               // 491 the separator line
    l.at("rechner.all", 0, 200, 204, 184);               // 492 calculator panel
    l.at("rechner.all", 208, 200, 224, 20);              // 493 digit sheet: 7 x 10 cells, 32 a row
    for (int i = 0; i < 17; ++i) l.at("rechner.all", 208 + (i % 8) * 32, 224 + (i / 8) * 20, 32, 20);  // 494-510
    l.parts("req.all", 3, 32, 48);                       // 511-513 dialog symbols
    l.at("req.all", 0, 48, 384, 160);                    // 514 dialog frame
    l.whole("spinfo2.all", 640, 480);                    // 515
    l.whole("spinfo1.all", 640, 480);                    // 516
    l.at("sparbuch.all", 0, 0, 432, 298);                // 517 the savings book
    for (int i = 0; i < 4; ++i) l.at("sparbuch.all", 16 * i, 300, 16, 16);  // 518-521 its row icons
    for (int i = 1; i <= 6; ++i) l.whole(fmt("hinter_%d.all", i), 640, 480);  // 522-527
    l.at("kamera.all", 0, 0, 64, 48);                    // 528
    l.whole("sptvzahl.all", 361, 48);                    // 529 sports-television score digits
    l.at("kamera.all", 128, 0, 64, 48);                  // 530
    l.at("kamera.all", 192, 0, 64, 48);                  // 531
    l.parts("bigfont.all", 6, 32, 40);                   // 532-537
    l.whole("saufstel.all", 300, 200);                   // 538
    l.whole("sptvleis.all", 640, 60);                    // 539 sports-television bottom bar
    l.parts("sptvelem.all", 4, 216, 112);                // 540-543 sports-television panels
    l.whole("torsym.all", 18, 36);                       // 544 goal and missed-penalty symbols
    l.whole("gelbk.all", 12, 16);                        // 545 yellow card
    l.whole("rotk.all", 12, 16);                         // 546 red card
    l.whole("minskala.all", 443, 12);                    // 547 minute scale
    l.whole("tv_logo.all", 63 * 80, 56);                 // 548 the station logo, 63 frames
    l.parts("ausbaud.all", 40, 68, 46, 5);               // 549-588 stadium construction
    l.parts("ausbauc.all", 40, 68, 24, 5);               // 589-628
    l.parts("ausbaub.all", 40, 68, 24, 5);               // 629-668
    l.at("ausbaua.all", 0, 0, 12, 10);                   // 669 roof mark of a block entry
    l.at("ausbaua.all", 12, 0, 12, 10);                  // 670 upgrade mark
    l.at("ausbaua.all", 24, 0, 68, 24);                  // 671 block entry
    l.at("ausbaua.all", 0, 24, 180, 160);                // 672 roof and upgrade pictures, 90 x 80 each
    l.at("ausbaua.all", 180, 24, 160, 24);               // 673 block letters A-H, 20 x 24 each
    l.at("ausbaua.all", 0, 184, 272, 66);                // 674 surroundings money panel
    // The start menus: sheets cut by the screens themselves, so each is taken whole.
    l.whole("startmen.all", 640, 472);                   // 675 mode pictures, dial piles, switches
    l.whole("startbut.all", 640, 316);                   // 676 big buttons, club, manager, league, third
    l.whole("startdek.all", 120, 40);                    // 677 three decorations of 40 x 40
    for (int i = 1; i <= 3; ++i) l.whole(fmt("nummer%d.all", i), 264, 40);  // 678-680 digits of 24 x 40
    l.whole("menu1.all", 640, 480);                      // 681 start background
    l.whole("verein.all", 640, 480);                     // 682 club choice background
    l.whole("managbut.all", 561, 97);                    // 683 ABBRUCH and OK
    l.whole("manager.all", 640, 480);                    // 684 manager choice background
    l.whole("startfnt.all", 1600, 23);                   // 685 label font sheet
    l.whole("warnlamp.all", 320, 32);                    // 686 quick-bar overlay
    l.at("buttons.all", 0, 300, 24, 24);                 // 687
    l.at("buttons.all", 24, 300, 48, 12);                // 688 four 12 x 12 symbols
    l.at("buttons.all", 72, 300, 84, 12);                // 689 seven 12 x 12 symbols
    l.at("buttons.all", 156, 300, 84, 12);               // 690
    l.whole("spiestat.all", 32, 108);                    // 691 32 x 12 symbols, 9 rows
    l.whole("taktik2.all", 410, 350);                    // 692 the tactics panel
    l.whole("tatifont.all", 201, 16);                    // 693 the bonus glyphs
    tactics(l);                                          // 694-751 tactics screen
    l.at("tkabpic.all", 0, 0, 82, 40);                  // 752 the talk's buttons: "Wir werden siegen!"
    l.at("tkabpic.all", 82, 0, 92, 40);                  // 753 "Wichtiges Spiel!"
    l.at("tkabpic.all", 0, 40, 82, 20);                  // 754 "Prämie"
    l.at("tkabpic.all", 82, 40, 92, 20);                 // 755 "Trainingsfrei"
    l.at("tkabpic.all", 176, 0, 24, 144);                // 756 the nine threat icons, one a row
    l.at("tkabpic.all", 200, 0, 58, 18);                 // 757 the pool's row highlight
    l.at("tkabpic.all", 200, 18, 118, 18);               // 758 six tip crosses
    l.at("tkabpic.all", 200, 36, 58, 18);                // 759 three result marks
    l.at("toto.all", 0, 40, 58, 19);                     // 760 a clean tip row
    // The camp page: the map buttons and their plates, marker, spot, rating labels and marks.
    l.at("trlager.all", 0, 0, 64, 80);                   // 761 abroad button
    l.at("trlager.all", 64, 0, 64, 80);                  // 762 home button
    l.at("trlager.all", 128, 0, 64, 80);                 // 763 abroad plate
    l.at("trlager.all", 192, 0, 64, 80);                 // 764 home plate
    l.at("trlager.all", 256, 0, 30, 34);                 // 765 marker
    l.at("trlager.all", 288, 0, 40, 40);                 // 766 spot
    l.at("trlager.all", 0, 80, 168, 24);                 // 767 four rating labels
    l.at("trlager.all", 168, 80, 324, 24);               // 768 six rating marks
    l.parts("orte.all", 16, 198, 120, 4);                // 769-784 the camp places
    l.whole("trdialog.all", 216, 200);                   // 785 the booking dialog
    l.at("training.all", 0, 0, 24, 144);                 // 786 the nine kinds' icons
    l.at("training.all", 24, 0, 24, 12);                 // 787 dots, normal and heavy
    l.at("training.all", 24, 12, 16, 16);                // 788 the pointer's highlight
    l.at("training.all", 48, 0, 476, 140);               // 789 the four training types
    l.at("training.all", 524, 0, 96, 64);                // 790 type buttons, normal and heavy
    l.at("training.all", 0, 200, 320, 200);              // 791 training marks in two sizes
    l.whole("umfeld.all", 395, 89);                      // 792 the three staff categories
    for (int i = 0; i < 3; ++i) l.whole(fmt("umfeld%d.all", i), 832, 80);  // 793-795 their portraits
    l.at("trlager.all", 492, 80, 22, 10);                // 796 the table step
    l.whole("vinfo.all", 640, 480);                      // 797 club information overlay
    l.parts("charakt.all", 1, 48, 48);                   // 798
    l.whole("zeiger1.all", 198, 122);                    // 799 the vote's needle, both states
    l.whole("zeiger2.all", 198, 122);                    // 800
    l.whole("wahlbild.all", 426, 130);                   // 801 the vote's three panels
    for (int i = 0; i < 6; ++i) l.at("world.all", (i % 3) * 192, (i / 3) * 164, 192, 164);   // 802-807
    for (int i = 0; i < 6; ++i) l.at("worldc.all", (i % 3) * 192, (i / 3) * 164, 192, 164);  // 808-813
    l.whole("zeitung2.all", 630, 411);                   // 814 the report's paper
    for (int i = 0; i < 4; ++i) l.at("buttons.all", 240 + i * 8, 300, 8, 8);  // 815-818 frame corners
    l.at("buttons.all", 0, 330, 256, 32);                // 819 scroll-ball sheets
    l.at("buttons.all", 256, 330, 256, 32);              // 820
    l.at("flagmini.all", 0, 0, 1116, 12);                // 821 62 small flags of 18 x 12
    for (int n = 1; n <= 62; ++n) l.whole((n < 10 ? fmt("flag0%d", n) : fmt("flag%d", n)) + ".all", 60, 48);  // 822-883
    for (const char* s : {"hgspiele.all", "sptvba2.all", "sptvba1.all", "hghauptm.all", "sp_endpi.all", "rasen.all"})
        l.at(s, 0, 0, 640, 480);                         // 884-889 (888 the play-time background)
    for (int i = 1; i <= 9; ++i) l.into(fmt("teiln_%d.all", i));  // 890-898
    for (const char* s : {"hgtermin.all", "traini0.all", "traini1.all", "menu1.all", "manager.all", "hgoption.all",
                          "hgverein.all", "hgfinanz.all", "hgspiele.all", "hgstatis.all", "hgsaison.all", "hgsetup.all",
                          "spinfo3.all", "tkabine.all"})
        l.into(s);                                       // 899-912
    l.at("hghauptm.all", 546, 93, 94, 118);              // 913 menu corner
    l.at("buttons.all", 216, 120, 20, 20);               // 914 shadow
    l.at("hghauptm.all", 160, 0, 320, 32);               // 915 quick bar
    for (const char* s : {"hgoption.all", "hgverein.all", "hgfinanz.all", "hgspiele.all", "hgstatis.all",
                          "hgsetup.all", "hgtermin.all", "hgdeutsc.all", "hgeuropa.all", "hgsaison.all",
                          "hgtkabin.all"})
        l.at(s, 546, 93, 94, 118);                       // 916-926 the menu corner of each background
    l.whole("as_1a.all", 640, 480);                      // 927 pre-match overlay
    l.whole("as_1b.all", 100, 40);                       // 928
    l.parts("icons_b.all", 16, 36, 36);                  // 929-944 window bar
    l.whole("hgkonf.all", 640, 480);                     // 945 conference background
    for (int b = 1; b <= 4; ++b) l.whole(fmt("tafel%d.all", b), 124, 138);  // 946-949 small boards
    for (int b = 1; b <= 4; ++b) l.whole(fmt("rahmen%d.all", b), 174, 180);  // 950-953 selection frames
    for (const char* s : {"sz_an.all", "sz_aus.all", "sz_an_h.all", "sz_aus_h.all"})
        l.whole(s, 142, 80);                             // 954-957 scene toggle, then its hover
    l.whole("hgeinzel.all", 640, 480);                   // 958 single-view background
    l.whole("minbalk.all", 552, 12);                     // 959 minute bar
    l.whole("zahlen.all", 506, 102);                     // 960 score digits
    l.whole("hgzwisch.all", 640, 480);                   // 961 intermediate page
    l.whole("txt_1.all", 82, 62);                        // 962 label-mode rows
    l.whole("txt_1a.all", 82, 57);                       // 963 pressed rows
    l.whole("kam_1.all", 330, 65);                       // 964 camera strip
    l.whole("kam_1a.all", 330, 65);                      // 965 pressed
    l.whole("butt_1.all", 194, 62);                      // 966
    l.whole("butt_2.all", 194, 62);                      // 967 text-button panel
    l.at("rechner.all", 226, 155, 124, 24, Gfx_Part_Screen);  // 968
    return l.entries;
}

}  // namespace

const std::vector<Gfx_Build_Entry>& Gfx_Build_List() {
    static const std::vector<Gfx_Build_Entry> list = build();
    return list;
}
