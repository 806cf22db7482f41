#pragma once

// Whole karaoke songs in the scripts the program shows, one per encoding it
// offers, built from traditional texts (public-domain words) as the songs
// of each script are written: every text of the file in the script's own
// set. For the tests of the Automatic encoding and of the tools.
#include "platform/textencoding.h"
#include "testkit/convertedtext.h"
#include "testkit/midibuilder.h"

#include <string>
#include <string_view>
#include <vector>

namespace cantalo::testing {

struct ScriptSong {
  const char *script;    // what the table of results calls it
  const char *iconvName; // the set its texts are written in, for iconv
  TextEncoding encoding; // the encoding the program shows it in
  const char *title;     // UTF-8
  // The lines, UTF-8; words are syllables, or every character is one.
  std::vector<const char *> lines;
  bool perCharacter = false;
  // A byte-order mark before the title text.
  bool byteOrderMark = false;
};

inline const std::vector<ScriptSong> &ScriptSongs() {
  static const std::vector<ScriptSong> songs = {
      {"Vietnamese",
       "CP1258",
       TextEncoding::Windows1258,
       "Bèo dạt mây trôi",
       {"Bèo dạt mây trôi chốn xa xôi", "anh ơi em vẫn đợi",
        "em vẫn đợi anh ơi", "Bèo dạt mây trôi lững lờ", "anh ơi em vẫn chờ",
        "em vẫn chờ anh ơi", "một ngày vắng anh em nhớ nhớ thương thương",
        "ai có hay chăng bèo dạt về đâu"}},
      {"Thai",
       "CP874",
       TextEncoding::Windows874,
       "เพลงกล่อมเด็ก",
       {"โยกเยกเอย น้ำท่วมเมฆ", "กระต่ายลอยคอ หมาหางงอ ลอยตามน้ำ",
        "เจ้าเนื้ออ่อนเอย แม่จะนอนด้วยเจ้าก็ไม่ได้", "ใครจะเลี้ยงเจ้าไว้ แม่ไปทำงานแต่เช้า",
        "เจ้าอยู่กับยาย นอนเสียเถิดนะ"}},
      {"Hebrew",
       "CP1255",
       TextEncoding::Windows1255,
       "הבה נגילה",
       {"הבה נגילה הבה נגילה", "הבה נגילה ונשמחה", "הבה נרננה הבה נרננה",
        "הבה נרננה ונשמחה", "עורו עורו אחים", "עורו אחים בלב שמח"}},
      {"Arabic",
       "CP1256",
       TextEncoding::Windows1256,
       "طلع البدر علينا",
       {"طلع البدر علينا من ثنيات الوداع", "وجب الشكر علينا ما دعا لله داع",
        "أيها المبعوث فينا جئت بالأمر المطاع",
        "جئت شرفت المدينة مرحبا يا خير داع"}},
      {"Baltic",
       "CP1257",
       TextEncoding::Windows1257,
       "Pūt, vējiņi",
       {"Pūt, vējiņi, dzen laiviņu", "aizdzen mani Kurzemē",
        "Kurzemniece man solīja", "savu meitu vedību", "Solīt sola, bet nedeva",
        "teic man lielu dzērājiņu", "Kas to teica, tas meloja",
        "es dzērājs nebiju"}},
      {"Turkish",
       "CP1254",
       TextEncoding::Windows1254,
       "Üsküdar'a gider iken",
       {"Üsküdar'a gider iken aldı da bir yağmur",
        "Kâtibimin setresi uzun eteği çamur",
        "Kâtip uykudan uyanmış gözleri mahmur",
        "Kâtip benim ben kâtibin el ne karışır",
        "Kâtibime kolalı da gömlek ne güzel yaraşır"}},
      {"Greek",
       "CP1253",
       TextEncoding::Windows1253,
       "Μήλο μου κόκκινο",
       {"Μήλο μου κόκκινο ρόιδο βαμμένο", "γιατί με μάρανες το πικραμένο",
        "Κόκκινο μου μήλο ρόιδο μου γραμμένο",
        "μου 'φυγες και μ' άφησες το πικραμένο",
        "Πέρα στους πέρα κάμπους σπέρνουν κριθάρι"}},
      {"Central European",
       "CP1250",
       TextEncoding::Windows1250,
       "Ach synku, synku",
       {"Ach synku, synku, doma-li jsi?", "Tatíček se ptá",
        "jestli koně ustrojené máš", "Ustrojené mám, jenom je vyvést",
        "už bych chtěl, má panenko", "ode vás odjet",
        "Šla dzieweczka do laseczka", "do zielonego, ha, ha"}},
      {"Cyrillic",
       "CP1251",
       TextEncoding::Windows1251,
       "Во поле берёза стояла",
       {"Во поле берёза стояла", "во поле кудрявая стояла",
        "люли, люли, стояла", "Некому берёзу заломати",
        "некому кудряву заломати", "люли, люли, заломати"}},
      {"Western",
       "CP1252",
       TextEncoding::Windows1252,
       "À la claire fontaine",
       {"À la claire fontaine m'en allant promener",
        "j'ai trouvé l'eau si belle que je m'y suis baigné",
        "Il y a longtemps que je t'aime", "jamais je ne t'oublierai",
        "Sous les feuilles d'un chêne je me suis fait sécher"}},
      {"Japanese",
       "SHIFT_JIS",
       TextEncoding::ShiftJis,
       "さくらさくら",
       {"さくら さくら 野山も里も", "見渡す限り 霞か雲か",
        "朝日に匂う さくら さくら 花ざかり", "十五夜お月さん ご機嫌さん",
        "かごめ かごめ 籠の中の鳥は", "いついつ出やる 夜明けの晩に"},
       true},
      {"Chinese (simplified)",
       "GBK",
       TextEncoding::Gbk,
       "茉莉花",
       {"好一朵美丽的茉莉花", "好一朵美丽的茉莉花", "芬芳美丽满枝桠",
        "又香又白人人夸", "让我来将你摘下", "送给别人家", "茉莉花呀茉莉花",
        "好一朵美丽的茉莉花", "好一朵美丽的茉莉花", "茉莉花开雪也白不过它",
        "我有心采一朵戴", "又怕旁人笑话", "好一朵美丽的茉莉花",
        "好一朵美丽的茉莉花", "满园花开香也香不过它", "我有心采一朵戴",
        "又怕来年不发芽"},
       true},
      {"Chinese (traditional)",
       "BIG5",
       TextEncoding::Big5,
       "茉莉花",
       {"好一朵美麗的茉莉花", "好一朵美麗的茉莉花", "芬芳美麗滿枝椏",
        "又香又白人人誇", "讓我來將你摘下", "送給別人家", "茉莉花呀茉莉花",
        "好一朵美麗的茉莉花", "好一朵美麗的茉莉花", "茉莉花開雪也白不過它",
        "我有心採一朵戴", "又怕旁人笑話", "好一朵美麗的茉莉花",
        "好一朵美麗的茉莉花", "滿園花開香也香不過它", "我有心採一朵戴",
        "又怕來年不發芽"},
       true},
      {"Korean",
       "EUC-KR",
       TextEncoding::EucKr,
       "아리랑",
       {"아리랑 아리랑 아라리요", "아리랑 고개로 넘어간다",
        "나를 버리고 가시는 님은", "십리도 못가서 발병난다",
        "청천하늘엔 잔별도 많고", "우리네 가슴엔 수심도 많다"},
       true},
      {"UTF-8",
       "UTF-8",
       TextEncoding::Utf8,
       "Во поле берёза стояла",
       {"Во поле берёза стояла", "во поле кудрявая стояла",
        "люли, люли, стояла", "Некому берёзу заломати"}},
      {"UTF-8 with a byte-order mark",
       "UTF-8",
       TextEncoding::Utf8,
       "さくらさくら",
       {"さくら さくら 野山も里も", "見渡す限り 霞か雲か",
        "朝日に匂う さくら さくら 花ざかり"},
       true,
       true},
  };
  return songs;
}

// The syllables of one line, UTF-8: its words each with the space after it,
// or each character with the space after it.
inline std::vector<std::string> LineSyllables(std::string_view line,
                                              bool perCharacter) {
  std::vector<std::string> syllables;
  for (std::size_t i = 0; i < line.size();) {
    std::size_t end = i;
    if (perCharacter) {
      do {
        ++end;
      } while (end < line.size() &&
               (static_cast<unsigned char>(line[end]) & 0xC0) == 0x80);
    } else {
      end = line.find(' ', i);
      end = end == std::string_view::npos ? line.size() : end;
    }
    while (end < line.size() && line[end] == ' ') {
      ++end;
    }
    syllables.emplace_back(line.substr(i, end - i));
    i = end;
  }
  return syllables;
}

// The song as a karaoke file: its title and information texts, then its
// syllables a beat apart, "\" opening the first line and "/" each other one.
inline KaraokeSong ScriptKaraokeSong(const ScriptSong &song) {
  KaraokeSong karaoke;
  const std::string mark = song.byteOrderMark ? "\xEF\xBB\xBF" : "";
  karaoke.infoTexts = {"@KMIDI KARAOKE FILE",
                       "@I" + ConvertText(song.title, song.iconvName)};
  karaoke.titleTexts = {"@T" + mark + ConvertText(song.title, song.iconvName)};
  bool first = true;
  for (const char *line : song.lines) {
    bool lineStart = true;
    for (const std::string &syllable : LineSyllables(line, song.perCharacter)) {
      std::string text = ConvertText(syllable, song.iconvName);
      if (lineStart) {
        text.insert(0, first ? "\\" : "/");
      }
      karaoke.lyrics.push_back({first ? 0u : 480u, text});
      first = false;
      lineStart = false;
    }
  }
  return karaoke;
}

} // namespace cantalo::testing
