// The report templates in code page 437: the 24 headline groups (each headline two lines split
// by "%ye"), then the 20 sentence groups, in the order of their numbers.
#include "match/bericht.h"

// clang-format off
const char* const Bericht_Texte[Bericht_Texte_Anzahl] = {
    // Headline group 0: a win by four or more (from 0)
    "%ya \x81" "berrollt%ye%yb mit %y0:%y1",
    "Kantersieg f\x81r %ya%yeDebakel f\x81r %yb",
    "%ya in Torlaune%ye%y0:%y1 gegen %yb",
    "Sch\x81tzenfest: %ya%yefegt %yb mit %y0:%y1 vom Platz",
    // Headline group 1: a win by one (from 4)
    "Knapper Sieg f\x81r %ya%ye%y0:%y1 gegen %yb",
    "%ya siegt mit einem Tor%yeVorsprung gegen %yb",
    // Headline group 2: a win by one to three (from 6)
    "%ya schl\x84gt%ye%yb mit %y0:%y1",
    "Sieg f\x81r %ya%ye%yb verliert %y1:%y0",
    "%ya bezwingt %yb%yeund jubelt \x81" "ber ein %y0:%y1",
    // Headline group 3: a defeat by four or more (from 9)
    "%ya geht unter%ye%y0:%y1 gegen %yb",
    "Debakel f\x81r %ya%ye%yb siegt %y1:%y0",
    "%yb dem\x81tigt%ye%ya mit %y1:%y0",
    "Schwarzer Tag f\x81r %ya%yeDie Fans sind entsetzt",
    // Headline group 4: a defeat by one (from 13)
    "Knappe Niederlage%yef\x81r %ya: %y0:%y1",
    "%ya verliert%yeungl\x81" "cklich mit %y0:%y1",
    // Headline group 5: a defeat by one to three (from 15)
    "%ya unterliegt%ye%yb mit %y0:%y1",
    "Niederlage f\x81r %ya%ye%y0:%y1 gegen %yb",
    "%yb zu stark%yef\x81r %ya",
    // Headline group 6: a draw (from 18)
    "%ya und%ye%yb trennen sich %y0:%y1",
    // Headline group 7: sold out at home (from 19)
    "Ausverkauft!%ye%y9 Zuschauer sehen %ya",
    "Volles Haus bei %ya%ye%y9 Fans im Stadion",
    // Headline group 8: won after trailing (from 21)
    "%ya dreht das Spiel%yeund siegt %y0:%y1",
    "Aufholjagd belohnt%ye%ya schl\x84gt %yb",
    "Nach %y2:%y3 noch%yeein Sieg f\x81r %ya",
    "%ya k\x84mpft sich zur\x81" "ck%yeund gewinnt %y0:%y1",
    // Headline group 9: lost after leading (from 25)
    "%ya verspielt%yeeine %y4:%y5-F\x81hrung",
    "F\x81hrung verschenkt:%ye%ya verliert %y0:%y1",
    "%yb dreht das Spiel%yegegen %ya",
    // Headline group 10: drawn after trailing (from 28)
    "%ya rettet%yeein %y0:%y1 gegen %yb",
    "Sp\x84ter Ausgleich%yef\x81r %ya",
    // Headline group 11: drawn after leading (from 30)
    "%ya verschenkt%yeden Sieg gegen %yb",
    "Nur %y0:%y1 trotz F\x81hrung%yef\x81r %ya",
    // Headline group 12: won with the best player named (from 32)
    "%yc f\x81hrt %ya%yezum Sieg \x81" "ber %yb",
    "%yc gl\x84nzt%yebeim %y0:%y1 von %ya",
    "Gro\xE1" "er Tag f\x81r %yc%ye%ya siegt %y0:%y1",
    "%yc ist der Mann%yedes Tages",
    "%yc zaubert%ye%yb ist machtlos",
    "Dank %yc:%ye%ya schl\x84gt %yb",
    "%yc \x81" "berragt%yebeim Sieg von %ya",
    // Headline group 13: many chances, evenly shared (from 39)
    "Spektakel bei%ye%ya gegen %yb",
    "Chancen im Minutentakt%yebeim %y0:%y1",
    "Offener Schlagabtausch%yezwischen %ya und %yb",
    "Rasantes Spiel%yemit vielen Torszenen",
    // Headline group 14: few chances (from 43)
    "Magere Kost%yebei %ya gegen %yb",
    "Chancenarm:%ye%ya - %yb %y0:%y1",
    "G\x84hnende Langeweile%yebeim %y0:%y1",
    "Kaum Torszenen%yeim Spiel von %ya",
    "Zum Einschlafen:%ye%ya gegen %yb",
    // Headline group 15: lost with the worst player named (from 48)
    "%yd patzt%ye%ya verliert %y0:%y1",
    "Rabenschwarzer Tag%yef\x81r %yd",
    "%yd entt\x84uscht%yebei der Niederlage von %ya",
    // Headline group 16: an unlucky defeat (from 51)
    "Pech f\x81r %ya%ye%y0:%y1 trotz guter Chancen",
    "%ya verliert%yeunverdient mit %y0:%y1",
    "Gl\x81" "cklicher Sieg%yef\x81r %yb",
    // Headline group 17: a lucky win (from 54)
    "Gl\x81" "cklicher Sieg%yef\x81r %ya",
    "%ya mit viel Dusel%yezum %y0:%y1",
    "Das Gl\x81" "ck war mit %ya%ye%yb hadert",
    // Headline group 18: a deserved win (from 57)
    "Verdienter Sieg%yef\x81r %ya",
    "%ya souver\x84n%ye%y0:%y1 gegen %yb",
    "%ya beherrscht%ye%yb nach Belieben",
    // Headline group 19: a deserved defeat (from 60)
    "%ya chancenlos%ye%y0:%y1 gegen %yb",
    "Verdiente Niederlage%yef\x81r %ya",
    "%yb eine Klasse besser%yeals %ya",
    // Headline group 20: a draw level in chances (from 63)
    "Leistungsgerechtes%yeRemis: %y0:%y1",
    "Keiner kann sich%yedurchsetzen: %y0:%y1",
    // Headline group 21: a deserved draw (from 65)
    "Gerechtes Unentschieden%yezwischen %ya und %yb",
    "Punkteteilung%yebei %ya gegen %yb",
    // Headline group 22: a lucky draw (from 67)
    "Gl\x81" "ckliches Remis%yef\x81r %ya",
    "%ya mit Dusel%yezum %y0:%y1",
    // Headline group 23: more than five goals (from 69)
    "Torfestival!%ye%ya - %yb %y0:%y1",
    // Sentence group 0: how the match ended (from 70)
    "Das %xz20langweilige#m\x84\xE1ige#gute#hochklassige#x Spiel %ya %xz10gegen#bei#x %yb endete %y0:%y1.",
    "%ya %xz30spielte#gewann#verlor#x %xz10gegen#bei#x %yb %y0:%y1.",
    "Am Ende stand es aus der Sicht von %ya %y0:%y1.",
    "%xz30Ein Unentschieden#Ein Sieg#Eine Niederlage#x f\x81r %ya: %y0:%y1 %xz10gegen#bei#x %yb.",
    "Mit %y0:%y1 %xz30trennte sich %ya von#gewann %ya gegen#verlor %ya gegen#x %yb.",
    "%y9 Zuschauer sahen ein %xz20schwaches#ordentliches#gutes#begeisterndes#x Spiel.",
    "Der Schiedsrichter pfiff beim Stand von %y0:%y1 ab.",
    "%xz20Ein m\x81" "der Kick#Eine durchwachsene Partie#Eine gute Partie#Ein Fu\xE1" "ballfest#x zwischen %ya und %yb.",
    // Sentence group 1: the home crowd (from 78)
    "Die heimischen Fans standen wie eine Wand hinter %ya.",
    "%y9 Zuschauer feuerten %ya lautstark an.",
    "Das Heimpublikum %xz30sah ein Remis#feierte seine Mannschaft#pfiff seine Mannschaft aus#x.",
    "Vor eigenem Publikum %xz30reichte es nur zu einem Remis#zeigte %ya eine starke Leistung#entt\x84uschte %ya#x.",
    "Die Stimmung im Stadion war %xz20gedr\x81" "ckt#m\x84\xE1ig#gut#pr\x84" "chtig#x.",
    // Sentence group 2: the travelling fans (from 83)
    "Die mitgereisten Fans von %ya %xz30waren zufrieden#jubelten#waren entt\x84uscht#x.",
    "Auch ausw\x84rts wurde %ya von vielen Anh\x84ngern begleitet.",
    "Die G\x84stefans sangen bis zum Schlusspfiff.",
    "Der Fanblock von %ya %xz30nahm den Punkt mit#feierte den Ausw\x84rtssieg#verstummte fr\x81h#x.",
    // Sentence group 3: hard play (from 87)
    "Es ging hart zur Sache, der Schiedsrichter z\x81" "ckte oft die Karten.",
    "Die Partie war von vielen Fouls gepr\x84gt.",
    "Beide Mannschaften schenkten sich nichts.",
    "Der Unparteiische hatte alle H\x84nde voll zu tun.",
    "Mit Fu\xE1" "ball hatte das oft wenig zu tun: Foul reihte sich an Foul.",
    "Zahlreiche Verwarnungen zeugten von der H\x84rte des Spiels.",
    "In den Zweik\x84mpfen wurde mit harten Bandagen gek\x84mpft.",
    "Die Spieler gingen nicht gerade zimperlich miteinander um.",
    // Sentence group 4: fair play (from 95)
    "Das gesamte Spiel verlief \x84u\xE1" "erst fair.",
    "Der Schiedsrichter musste keine einzige Karte zeigen.",
    "Beide Mannschaften boten ein faires Spiel.",
    "Fairness wurde an diesem Tag gro\xE1geschrieben.",
    "Ein Lob an beide Teams f\x81r ihr sportliches Verhalten.",
    // Sentence group 5: the coach's statement (from 100)
    "%yt meinte nach dem Spiel: \"%xz30Mit dem Punkt k\x94nnen wir leben.#Die Mannschaft hat toll gek\x84mpft.#Das war heute nichts.#x\"",
    "%yt: \"%xz40Wir m\x81ssen uns steigern.#Ich bin zufrieden.#x\"",
    "\"%xz30Ein gerechtes Ergebnis#Ein verdienter Sieg#Eine bittere Pille#x\", so %yt.",
    "%yt sagte: \"%xz40Das war zu wenig.#Die Jungs haben alles gegeben.#x\"",
    "%yt zeigte sich nach dem Abpfiff %xz40entt\x84uscht#zufrieden#x.",
    "Auf der Pressekonferenz sprach %yt von einem %xz30gerechten Remis#verdienten Erfolg#schwarzen Tag#x.",
    "%yt: \"Wir schauen jetzt nach vorn.\"",
    // Sentence group 6: the sold-out stadium (from 107)
    "Das Stadion war mit %y9 Zuschauern restlos ausverkauft.",
    "Kein Platz blieb frei: %y9 Fans waren gekommen.",
    "Vor ausverkauftem Haus herrschte eine tolle Atmosph\x84re.",
    "Die Kassen klingelten: ausverkauft!",
    // Sentence group 7: the victory (from 111)
    "Die Spieler von %ya feierten den Sieg ausgelassen.",
    "Der Sieg gibt %ya neues Selbstvertrauen.",
    "Mit diesem Erfolg hat sich %ya Luft verschafft.",
    "In der Kabine von %ya knallten die Sektkorken.",
    "Ein wichtiger Sieg f\x81r %ya.",
    "%ya zeigte eine geschlossene Mannschaftsleistung.",
    "Der Sieg war der Lohn f\x81r eine konzentrierte Leistung.",
    // Sentence group 8: clear superiority (from 118)
    "%ya war \x81" "ber die gesamte Spielzeit \x81" "berlegen.",
    "%yb hatte %ya nichts entgegenzusetzen.",
    "%ya beherrschte Ball und Gegner.",
    "Die \x9A" "berlegenheit von %ya war deutlich.",
    "%yb kam kaum \x81" "ber die Mittellinie.",
    "%ya spielte den Gegner phasenweise an die Wand.",
    "An der \x9A" "berlegenheit von %ya gab es keinen Zweifel.",
    "Der Sieg von %ya geht v\x94llig in Ordnung.",
    // Sentence group 9: clear inferiority (from 126)
    "%ya war dem Gegner klar unterlegen.",
    "%yb war in allen Belangen besser.",
    "%ya lief meist nur hinterher.",
    "Gegen %yb war f\x81r %ya kein Kraut gewachsen.",
    "%ya fand nie ins Spiel.",
    "Die Niederlage geht auch in dieser H\x94he in Ordnung.",
    "%yb bestimmte das Geschehen nach Belieben.",
    "%ya kam kaum zu Torchancen.",
    "Die Abwehr von %ya wurde immer wieder \x81" "berlaufen.",
    "%ya war an diesem Tag chancenlos.",
    // Sentence group 10: the hero of the match (from 136)
    "Bester Mann auf dem Platz war %yc.",
    "%yc war der Held des Tages.",
    "Vor allem %yc \x81" "berzeugte auf ganzer Linie.",
    "Die Fans feierten %yc nach dem Spiel.",
    // Sentence group 11: the loser of the day (from 140)
    "%yd erwischte einen rabenschwarzen Tag.",
    "Schw\x84" "chster Spieler bei %ya war %yd.",
    "%yd wird dieses Spiel schnell vergessen wollen.",
    "Ein Totalausfall war %yd.",
    // Sentence group 12: poor finishing (from 144)
    "%ya vergab beste Chancen reihenweise.",
    "Die St\x81rmer von %ya lie\xE1" "en zu viele Chancen aus.",
    "Bei besserer Chancenverwertung w\x84re mehr drin gewesen.",
    "%ya scheiterte immer wieder am eigenen Unverm\x94gen.",
    "Das Tor schien f\x81r %ya wie vernagelt.",
    "Die Chancenverwertung von %ya war katastrophal.",
    "Trotz zahlreicher M\x94glichkeiten fehlte %ya das Gl\x81" "ck im Abschluss.",
    // Sentence group 13: clinical finishing (from 151)
    "%ya nutzte seine wenigen Chancen eiskalt.",
    "Mit einer einzigen Chance zum Erfolg: %ya war effektiv.",
    "Effektiver kann man kaum spielen.",
    "%ya brauchte nicht viele Chancen.",
    "Eiskalt vor dem Tor zeigte sich %ya.",
    "Aus wenig machte %ya viel.",
    // Sentence group 14: a comeback (from 157)
    "Nach einem %y2:%y3-R\x81" "ckstand k\x84mpfte sich %ya zur\x81" "ck.",
    "%ya bewies Moral und holte einen R\x81" "ckstand auf.",
    "Trotz des R\x81" "ckstands gab %ya nie auf.",
    "Beim Stand von %y2:%y3 glaubte kaum noch jemand an %ya.",
    "Die Aufholjagd von %ya begeisterte die Zuschauer.",
    "%ya steckte den R\x81" "ckstand gut weg.",
    // Sentence group 15: a lead thrown away (from 163)
    "Eine %y4:%y5-F\x81hrung reichte %ya nicht.",
    "%ya verspielte eine sichere F\x81hrung.",
    "Nach der F\x81hrung lie\xE1 %ya die Z\x81gel schleifen.",
    "Beim Stand von %y4:%y5 schien alles klar f\x81r %ya.",
    "%ya brachte die F\x81hrung nicht \x81" "ber die Zeit.",
    // Sentence group 16: an early goal conceded (from 168)
    "Schon fr\x81h lag %ya im R\x81" "ckstand.",
    // Sentence group 17: an early lead (from 169)
    "%ya ging fr\x81h in F\x81hrung.",
    // Sentence group 18: a decision in the last minutes (from 170)
    "Die Entscheidung fiel erst in den Schlussminuten.",
    "In der Schlussphase wurde es noch einmal richtig spannend.",
    // Sentence group 19: the defeat (from 172)
    "Die Niederlage war f\x81r %ya ein herber R\x81" "ckschlag.",
    "Nach dem Spiel herrschte bei %ya Katzenjammer.",
    "%ya muss die Niederlage schnell abhaken.",
    "Die Entt\x84uschung bei %ya war gro\xE1.",
    "Mit h\x84ngenden K\x94pfen verlie\xE1" "en die Spieler von %ya den Platz.",
    "F\x81r %ya hei\xE1t es jetzt: Mund abputzen und weitermachen.",
    "Die Niederlage gegen %yb schmerzt %ya sehr.",
    "",  // not used
};
// clang-format on
