// Helpers shared by the FEM import's routines: card fields, record fields, the
// stop on a data-group failure and the units that nobody opens.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace osk::fem {

// Room for one record read by the writers, and the element type of a beam.
inline constexpr int kRecordWords = 1000;
inline constexpr int kBeam = 15;

// The text right-aligned in w columns; a longer text keeps all its characters.
std::string rjust(std::string_view text, int w);
// An integer right-aligned in w columns (wider when it needs more).
std::string intField(int value, int w);
// A real in the compact "Pretty" form, right-aligned in w columns.
std::string realField(float value, int w);
// Writes the card up to its last non-blank character.
void writeCard(int unit, std::string_view card);
// The element places of the final input on unit (0: no more): from here on every line
// written to it through writeCard or noteLine is classified as the run that reads the
// final input classifies it, and each element card that deck 2 takes into the element
// table takes the next place (FEMCNT.elementCards counts them from 0).
void countPlaces(int unit);
// A line written to the unit (writeCard notes its own).
void noteLine(int unit, std::string_view line);
// The place of the last line written to the final input when it took one, else 0.
int placeOfLastLine();
// Forgets every lookup built over the node and element tables and their name lists;
// called wherever a table or a name list is built anew, so that the next lookup is
// built from the model that the tables then hold.
void forgetLookups();
// The card without its XYZ prefix (columns 1-3, in any letter case), as the name
// replacement writes it; a card without the prefix as it is.
std::string_view withoutXyzPrefix(std::string_view card);

// Field k (BUF(k + 1)) of a record of nw words, as a real; 0 beyond the record.
float fieldValue(std::span<const float> buf, int nw, int k);
// The same, rounded to an integer.
int fieldInt(std::span<const float> buf, int nw, int k);

// Stops the run through the system-error stop when the data-group status is negative.
void stopOnFailure(int status, std::string_view routine);

// The unit itself when it is open, else the run's message log (itself when there is none).
int unitOrLog(int unit);

// Writes one message of the module at severity 0 (an echo or a count line).
void info(std::string_view text);

// An input error of the import on the listing: the line and one error counted.
void inputError(const std::string& text);

// A file that a conversion card names and that cannot be opened: the caller's status
// line (text and status in its format), then the file and why on the next line, on the
// listing and, with inLog, after an empty line on the message log too; one count.
void fileNotOpened(std::string_view format, std::string_view text, int status, std::string_view reason, int& count,
                   bool inLog = false);

// Why a card opens no file when its text gives no name: "the JINP card names no file",
// or the text and that it has no name before its extension.
std::string namesNoFile(std::string_view keyword, std::string_view text);

// The endcut file that an EINP card without a text reads.
inline constexpr std::string_view kDefaultEndcutName = "endcut", kDefaultEndcutExtension = ".inp";

// The extension with its letters in the other case (upper when it holds a lower-case
// letter): the second name under which a model file is looked for.
std::string otherCase(std::string_view extension);

}  // namespace osk::fem
