// Writes a synthetic working directory of full size for the benchmarks: Luke
// in its five files (19,446 MorphGNT lines, about 1,150 verse lines a pane),
// a glossary of 5,500 lines and one large pane of about 1 MB for Find. The
// text is made up; only the layouts and the sizes follow the real files.
//   make_bench_data OUTDIR
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int kLukeWords = 19446;
constexpr int kLukeChapters = 24;
constexpr int kLukeVerses = 1149;
constexpr int kGlossaryLines = 5500;
constexpr int kLukeLemmas = 2046;        // distinct lemmas of the book, the article included
constexpr double kArticleShare = 0.132;  // Luke: 2,640 of 19,446 words have the lemma "ὁ"
constexpr std::size_t kLargePaneBytes = 1000 * 1000;

// A fixed seed and our own reductions of the raw numbers, so every machine
// writes the same bytes.
class Dice {
 public:
  explicit Dice(std::uint32_t seed) : gen_(seed) {}
  std::uint32_t Below(std::uint32_t n) { return static_cast<std::uint32_t>(gen_() % n); }
  // Divides by 2^32, giving a value in [0, 1).
  double Unit() { return gen_() / 4294967296.0; }
  template <class C>
  const auto& Pick(const C& c) {
    // Works on any container that has std::size and operator[].
    return c[Below(static_cast<std::uint32_t>(std::size(c)))];
  }

 private:
  std::mt19937 gen_;
};

// The empty onset lets a syllable be a bare vowel.
constexpr std::array<const char*, 17> kOnsets{"",  "κ", "λ", "μ", "ν", "π", "τ", "σ", "δ",
                                              "γ", "θ", "φ", "χ", "ρ", "β", "ζ", "ξ"};
constexpr std::array<const char*, 22> kVowels{"α", "ε", "η", "ι", "ο", "υ", "ω",  "ά",  "έ",  "ή",  "ί",
                                              "ό", "ύ", "ώ", "ὰ", "ῆ", "ῶ", "αι", "ου", "ει", "αὐ", "οῖ"};
constexpr std::array<const char*, 8> kInitials{"ἀ", "ἐ", "ἡ", "ὁ", "ἰ", "εὐ", "ὑ", "ἄ"};
constexpr std::array<const char*, 12> kEndings{"ος",  "ου",  "ῳ",  "ον", "οι",    "ων",
                                               "οις", "ους", "ει", "εν", "ουσιν", "ησαν"};
constexpr std::array<const char*, 17> kArticleForms{"ὁ",  "ἡ",  "τό", "τοῦ", "τῆς",  "τῷ",   "τῇ",   "τόν", "τήν",
                                                    "οἱ", "αἱ", "τά", "τῶν", "τοῖς", "ταῖς", "τούς", "τάς"};
constexpr std::array<const char*, 8> kArticleCodes{"----NSM-", "----NSF-", "----GSM-", "----DSF-",
                                                   "----ASM-", "----NPM-", "----GPM-", "----APF-"};
constexpr std::array<const char*, 10> kPartsOfSpeech{"V-", "N-", "C-", "RP", "P-", "A-", "D-", "RD", "RR", "X-"};
constexpr std::array<const char*, 10> kCodes{"3AAI-S--", "----NSM-", "--------", "----DPF-", "3PAI-P--",
                                             "----ASF-", "2AAD-S--", "----GSN-", "1FMI-S--", "-PAPNSM-"};
constexpr std::array<const char*, 24> kFrench{
    "et",  "il",    "leur", "dit",   "Jésus",  "à",    "disciples", "le", "la",    "parole", "était", "ceux",
    "qui", "après", "père", "élevé", "vérité", "fête", "où",        "ça", "voilà", "même",   "près",  "reçut"};
constexpr std::array<const char*, 24> kEnglish{
    "and",   "he",     "said",   "to",    "them",  "Jesus", "disciples", "the",  "word", "was",      "those",  "who",
    "after", "father", "lifted", "truth", "feast", "where", "behold",    "even", "near", "received", "people", "city"};
constexpr std::array<const char*, 6> kSigla{"WH", "Treg", "NIV", "RP", "WH Treg", "NIV RP"};

std::string GreekStem(Dice& dice) {
  // One stem in five begins with an initial, followed by one to three syllables of onset and
  // vowel.
  std::string w = dice.Below(5) == 0 ? dice.Pick(kInitials) : "";
  const int syllables = 1 + static_cast<int>(dice.Below(3));
  for (int i = 0; i < syllables; ++i) {
    w += dice.Pick(kOnsets);
    w += dice.Pick(kVowels);
  }
  return w;
}

std::string GreekWord(Dice& dice) { return GreekStem(dice) + dice.Pick(kEndings); }

struct Lemma {
  std::string stem, text;  // inflected forms are the stem and another ending
};

// The article first, then lemmas in the order of their frequency.
std::vector<Lemma> MakeLemmas(Dice& dice) {
  // The article has no stem and sits at index 0; the glossary's line numbering and MakeWord's rank
  // + 1 both rely on that.
  std::vector<Lemma> lemmas{{"", "ὁ"}};
  std::set<std::string> seen{"ὁ"};
  // Draws until there are kGlossaryLines distinct texts; a repeat is dropped, so the number of
  // draws varies but the seeded result does not.
  while (lemmas.size() < kGlossaryLines) {
    std::string stem = GreekStem(dice);
    std::string text = stem + dice.Pick(kEndings);
    if (seen.insert(text).second) lemmas.push_back({stem, text});
  }
  return lemmas;
}

struct Word {
  std::string line;     // the MorphGNT line
  std::string printed;  // as the Greek pane shows it
};

class LukeWriter {
 public:
  // lemmas is held by reference and must outlive the writer.
  explicit LukeWriter(const std::vector<Lemma>& lemmas) : lemmas_(lemmas) {
    double total = 0;
    // cumulative_[k] is 1 + 1/2 + ... + 1/(k+1) for ranks 1 to kLukeLemmas - 1, so a draw against
    // it weights rank r by 1/r: rank 1 comes up about twice as often as rank 2.
    for (int rank = 1; rank < kLukeLemmas; ++rank) cumulative_.push_back(total += 1.0 / rank);
  }

  // Words per verse between 8 and 26, evened out to the book's total.
  std::vector<int> VerseLengths() {
    std::vector<int> n(kLukeVerses);
    int sum = 0;
    for (int& v : n) sum += v = 8 + static_cast<int>(dice_.Below(19));
    // Walks round the verses, moving the sum one word at a time toward kLukeWords while keeping
    // each verse within 8..26; it ends because 1149 × 8 ≤ 19,446 ≤ 1149 × 26.
    for (std::size_t i = 0; sum != kLukeWords; i = (i + 1) % n.size()) {
      if (sum < kLukeWords && n[i] < 26) ++n[i], ++sum;
      if (sum > kLukeWords && n[i] > 8) --n[i], --sum;
    }
    return n;
  }

  Word MakeWord(int chapter, int verse, bool last_of_verse) {
    std::string lemma, form, pos, code;
    if (dice_.Unit() < kArticleShare) {
      lemma = lemmas_[0].text;
      form = dice_.Pick(kArticleForms);
      pos = "RA";
      code = dice_.Pick(kArticleCodes);
    } else {
      const double r = dice_.Unit() * cumulative_.back();
      // lower_bound finds the first rank whose running sum reaches r, so r < 1 gives index 0; the
      // + 1 skips the article, so only lemmas 1 to 2045 are drawn here.
      const auto rank = std::lower_bound(cumulative_.begin(), cumulative_.end(), r) - cumulative_.begin();
      const Lemma& l = lemmas_[static_cast<std::size_t>(rank) + 1];
      lemma = l.text;
      // Half the forms are the lemma itself, the other half its stem with a random ending.
      form = dice_.Below(2) ? l.text : l.stem + dice_.Pick(kEndings);
      pos = dice_.Pick(kPartsOfSpeech);
      code = dice_.Pick(kCodes);
    }
    std::string printed = form;
    // Only the printed word carries marks: ⸀ in front one time in 12, and a period for a verse's
    // last word or a comma one time in 9. The form fields stay bare, and core_bench reads its word
    // from the first of them.
    if (dice_.Below(12) == 0) printed = "⸀" + printed;
    if (last_of_verse)
      printed += ".";
    else if (dice_.Below(9) == 0)
      printed += ",";
    char head[16];
    // Seven bytes: 03, two digits each of chapter and verse, and a blank. Chapters run to 24 and
    // verses to 48, so both fit in two digits.
    std::snprintf(head, sizeof head, "03%02d%02d ", chapter, verse);
    // Fields in order: key, part of speech, code, printed word, form, form again, lemma.
    return {std::string(head) + pos + " " + code + " " + printed + " " + form + " " + form + " " + lemma, printed};
  }

  Dice& dice() { return dice_; }

 private:
  const std::vector<Lemma>& lemmas_;
  std::vector<double> cumulative_;
  // This writer has its own seed, so Luke's words do not depend on the draws made by WriteBook's
  // dice.
  Dice dice_{1149};
};

// Appends words until the sentence is at least bytes long and then adds a period, so it can run
// past bytes by up to one word and one byte.
std::string Sentence(Dice& dice, const auto& words, std::size_t bytes) {
  std::string s;
  while (s.size() < bytes) {
    if (!s.empty()) s += ' ';
    s += dice.Pick(words);
  }
  return s + ".";
}

void Write(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  out.close();
  // Checked after close, so a failure to flush the last bytes also throws.
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

void WriteBook(const fs::path& out) {
  // This dice makes the lemmas, the glossary and the large pane, in that order; changing the order
  // of the draws changes every byte after it.
  Dice dice(27);
  const std::vector<Lemma> lemmas = MakeLemmas(dice);

  std::string glossary;
  // Each line holds its 1-based number, the lemma and an English gloss asked for at 12 to 41
  // bytes.
  for (std::size_t i = 0; i < lemmas.size(); ++i)
    glossary +=
        std::to_string(i + 1) + " " + lemmas[i].text + " " + Sentence(dice, kEnglish, 12 + dice.Below(30)) + "\n";
  Write(out / "glossary.txt", glossary);

  LukeWriter luke(lemmas);
  const std::vector<int> lengths = luke.VerseLengths();
  std::string morph, greek = "ΚΑΤΑ ΛΟΥΚΑΝ\n", french, english, apparatus;
  std::size_t v = 0;
  for (int chapter = 1; chapter <= kLukeChapters; ++chapter) {
    // Verses spread evenly over the chapters.
    const std::size_t chapter_end = static_cast<std::size_t>(kLukeVerses) * chapter / kLukeChapters;
    // chapter_end is 1149 × chapter / 24 rounded down, so chapter 1 holds 47 verses and chapter 24
    // ends at 1149. verse starts again at 1 in each chapter, while v counts across the whole book.
    for (int verse = 1; v < chapter_end; ++verse, ++v) {
      const std::string ref = std::to_string(chapter) + ":" + std::to_string(verse);
      greek += "Lk " + ref + "\t";
      std::string first;
      for (int w = 0; w < lengths[v]; ++w) {
        Word word = luke.MakeWord(chapter, verse, w + 1 == lengths[v]);
        morph += word.line + "\n";
        greek += (w ? " " : "") + word.printed;
        // The verse's first printed word is the one its apparatus line cites before "]".
        if (w == 0) first = word.printed;
      }
      greek += "\n";
      Dice& d = luke.dice();
      french += ref + " " + Sentence(d, kFrench, 120 + d.Below(110)) + "\n";
      english += ref + " " + Sentence(d, kEnglish, 110 + d.Below(100)) + "\n";
      // One draw a statement: the order of the operands of + is not fixed.
      apparatus += ref + " " + first + "]";
      // Two readings separated by ¦, each a Greek word followed by its sigla.
      for (const char* sep : {" ", " ¦ "}) {
        apparatus += sep + GreekWord(d);
        apparatus += std::string(" ") + d.Pick(kSigla);
      }
      apparatus += "\n";
    }
  }
  Write(out / "sblgnt_2010/63-Lk-morphgnt.txt", morph);
  Write(out / "sblgnt_2010/63-Lk.txt", greek);
  Write(out / "sblgnt_2010/63-Lk-APP.txt", apparatus);
  Write(out / "negnt_1975/42_luc_neg.txt", french);
  Write(out / "esvnt_2016/42_luke.txt", english);
  // Only a three-line table of codes is written here.
  Write(out / "sblgnt_2010/morphology.txt", "N- noun\nV- verb\nRA article\n");

  // Find's worst ordinary case: a pane of about 1 MB, searched for a
  // reference that stands only in its last line.
  std::string large = "ΠΡΑΞΕΙΣ ΑΠΟΣΤΟΛΩΝ\n";
  // Chapters of up to 40 verses with 17 words each; both loops stop as soon as the text reaches
  // kLargePaneBytes, so the last line holds the highest reference.
  for (int chapter = 1; large.size() < kLargePaneBytes; ++chapter) {
    for (int verse = 1; verse <= 40 && large.size() < kLargePaneBytes; ++verse) {
      large += "Ac " + std::to_string(chapter) + ":" + std::to_string(verse) + "\t";
      for (int w = 0; w < 17; ++w) {
        if (w) large += ' ';
        large += GreekWord(dice);
      }
      large += ".\n";
    }
  }
  Write(out / "bench-large-pane.txt", large);
}

}  // namespace

int main(int argc, char** argv) {
  // A usage error exits with 2; a failed write prints its message and exits with 1.
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTDIR\n", argv[0]);
    return 2;
  }
  try {
    WriteBook(argv[1]);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "make_bench_data: %s\n", e.what());
    return 1;
  }
  return 0;
}
