// The building window (window type 10): what the player knows about one map tile. A caption
// with the building's name, the runner's portrait, name and star rating, an information text,
// and for a business the player's gang runs a title-bar strip and three buttons: open or close
// it, the second toggle, shut it down, sell it, sack the runner, put the leader in charge and
// set the runner's weekly wage. Questions show a page with yes and no buttons. On the city map
// every action travels as a game command; on the management screens it goes through the
// screen set's action routines.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "shell/display_device.h"
#include "ui/window.h"

class CEntity;
class CGameScreen;
class CGangLeader;
class CGangMember;
class CMapTile;
class CPortrait;
class CSpriteButton;
class CSpriteSet;

/// A game command of the building actions: its kind and record (the kind's 16 bits at +0).
/// Person pointers travel as 0; persons go by network object kind and id.
struct BuildingCommand {
    int kind = 0;
    std::vector<uint8_t> record;
};
BuildingCommand MakeSetWageCommand(const CEntity* runner, int32_t wage);
BuildingCommand MakeToggleOpenCommand(int x, int y, int on);
BuildingCommand MakeToggleFlagCommand(int x, int y, int on);
BuildingCommand MakeShutDownCommand(int x, int y);
BuildingCommand MakeSellCommand(int x, int y);
BuildingCommand MakeSackCommand(const CEntity* runner);
BuildingCommand MakeTakeChargeCommand(const CEntity* leader, int x, int y);
/// Through the session (at once outside a network game); 0 without a session.
int IssueBuildingCommand(BuildingCommand command);

/// 1 when the player may act on a building: after the week has ended only while the
/// management screens are up; during the working week while more than 4999 time units are left.
int MayActNow();
/// The star rating 0..10 of a runner's two business skills.
int32_t StarRating(int32_t skill1, int32_t skill2);
/// The words of the security count and of the market percentage.
const char* SecurityWord(int count);
const char* MarketWord(int32_t percent);

class CBuildingWindow : public CWindow {
public:
    /// Control state slots: icons 100..103, buttons 408..410, the wage arrows, yes, no.
    enum {
        kIcon100,
        kIcon101,
        kIcon102,
        kIcon103,
        kButton408,
        kButton409,
        kButton410,
        kWageUp,
        kWageDown,
        kYes,
        kNo
    };
    /// Pages: information with actions, shut-down question, sale question, wage, sack
    /// question, information without actions.
    enum { kPageInfo = 1, kPageShutDown, kPageSell, kPageWage, kPageSack, kPagePlain };

    /// What the last refresh read from the tile.
    struct Values {
        int kind = 0;
        int outside = 0, municipal = 0, alley = 0;
        CEntity* runner = nullptr;
        int runnerShown = 1;
        CGangLeader* owner = nullptr;
        int runByPlayer = 0, known = 0;
        int security = 0;
        int32_t value = 0;
        int bankrupt = 0, empty = 0, emptyUnknown = 0;
        int level = 0;
        int trading = 0;
        int building = 0, premises = 0, warehouse = 0, market = 0;
        int rating = 0;
        int32_t profit = 0;
        int32_t marketPercent = 0;
        int front = 0;
    };
    /// One piece of the information text as written, with its colour.
    struct Piece {
        std::string text;
        int32_t colour;
    };

    CBuildingWindow(int32_t x, int32_t y, int32_t width, int32_t height);
    ~CBuildingWindow() override;

    void OnCreate(host::Window* mainWindow) override;
    void Update() override;
    void OnClose() override;
    void Draw() override;
    int32_t GetCursorForHit(int32_t hit) override;
    int32_t HitTest() override;
    void ResetSurfaces(host::Window* mainWindow) override;
    int32_t GetHelpTopic(int32_t hit) override;

    /// Shows the tile; a and b are the opener's values, kept and not used.
    void SetBuilding(CMapTile* tile, int32_t a, int32_t b);
    void Refresh();
    void UpdateCaption();

    // The information text.
    void ComposeText();
    void WriteRunnerHeader(CEntity* runner);
    void WriteControlLine(CEntity* runner);
    void WritePaymentLine(CEntity* runner, CGangLeader* owner);
    void WriteGoods();
    void FitToText();

    CMapTile* Tile() const { return m_pTile; }
    /// The opener's two values (0 or 1).
    int32_t OpenerValue(int n) const { return n == 0 ? m_nOpenerA : m_nOpenerB; }
    const Values& Refreshed() const { return m_V; }
    int32_t Page() const { return m_nPage; }
    uint8_t& State(int slot) { return m_abStates[slot]; }
    int32_t Rating() const { return m_nRating; }
    int32_t Wage() const { return m_nWage; }
    int32_t WageChanged() const { return m_bWageChanged; }
    int32_t Awaiting() const { return m_bAwaiting; }
    CPortrait* Portrait() const { return m_pPortrait; }
    CGameScreen* GameScreen() const { return m_pGameScreen; }
    int32_t GoodsTotal() const { return m_nGoodsTotal; }
    int32_t TextSurfaceHeight() const { return m_nSurfaceHeight; }
    /// The information text as written, piece by piece.
    const std::vector<Piece>& Pieces() const { return m_Pieces; }
    /// The pieces joined.
    std::string Text() const;
    /// The goods icons drawn into the text: (frame, x, y).
    struct Icon {
        int32_t frame, x, y;
    };
    const std::vector<Icon>& GoodsIcons() const { return m_Icons; }
    /// The shared sheet while a building window lives.
    static CSpriteSet* Sheet();

    /// One step of the wage spinner for hit 199 (up) or 200 (down), when it is ready.
    void StepSpinner(int32_t hit);
    /// Applies a changed wage (held runner only) and clears the flag.
    void ApplyWage();

private:
    void Write(const std::string& text, int32_t colour);
    void WriteNamedLine(const char* label, const std::string& value, int32_t colour);
    void WriteProfitBlock();
    void WriteValueLine();
    void WriteSecurityLine();
    void WriteMarketLines();
    void WriteWorkBlock();
    void WriteWageLine();
    int WriteEmptyOrBankrupt(const char* empty, const char* bankrupt);
    void SetClientHeight(int32_t height);
    void Render();
    void RefreshAndRender();
    bool Stale();
    int32_t GoodsSum();
    std::string RunnerName(CEntity* runner);
    int32_t TileX() const;
    int32_t TileY() const;
    void HandlePress(int32_t hit);
    void HandleRelease(int32_t hit);
    void ShutDown();
    void Sell();
    void Sack();
    void TakeCharge();
    void Toggle(int icon);

    SurfacePtr m_pTextSurface;
    int32_t m_nSurfaceHeight = 0;
    CPortrait* m_pPortrait = nullptr;
    int32_t m_nOpenerA = 0, m_nOpenerB = 0;
    uint8_t m_abStates[11] = {};
    CGameScreen* m_pGameScreen = nullptr;
    int32_t m_bRepeatReady = 1;
    uint32_t m_dwNextRepeat = 0;
    CSpriteButton* m_pYes = nullptr;
    CSpriteButton* m_pNo = nullptr;
    int32_t m_nPage = kPagePlain;
    int32_t m_bFirstPress = 1;
    CMapTile* m_pTile = nullptr;
    Values m_V;
    int32_t m_nRating = 0;
    int32_t m_nGoodsTotal = 0;
    int32_t m_bWageChanged = 0;
    int32_t m_nWage = 0;
    int32_t m_bAwaiting = 0;
    int32_t m_bSettingUp = 0;
    int32_t m_nLatch = -1;
    int32_t m_bCounted = 0;
    int32_t m_bFitted = 0;
    std::vector<Piece> m_Pieces;
    std::vector<Icon> m_Icons;
    host::Window* m_pMainWindow = nullptr;
};
