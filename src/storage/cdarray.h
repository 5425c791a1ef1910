// CD-arrays: integer arrays of the data handling system kept in records of one
// block on the CD-file, found through a directory on the master file and paged
// through the buffer pool; and the flush of an MD-file.
#pragma once

#include <span>

namespace osk {

// Reads (writes) NW elements of CD-array ICDA from element IP; IP advances.
void NCDR01(int ICDA, int& IP, int NW, std::span<int> BUF);
void NCDW01(int ICDA, int& IP, int NW, std::span<const int> BUF);
// Element IP of CD-array ICDA (0 after an error).
int ICDR00(int ICDA, int IP);
// First element of a new area of NW elements at the top of CD-array ICDA.
int IACD03(int ICDA, int NW);
// Gives back the area of NW elements from IP when it is the topmost one.
void RECD03(int ICDA, int IP, int NW);
// Sets NW elements from IP to ICD.
void CDAC01(int ICDA, int IP, int NW, int ICD);
// Sets NW words of MD-file IFILE from IP to I; IP advances.
void MDCI02(int IFILE, int& IP, int NW, int I);
// Brings the record holding element JJ of CD-array IA (descriptor INDX) into a
// buffer; JJ minus the record's first element, or a negative code.  The buffer is
// POOLST.LAD, at the tail of the array's chain.
int IWRB01(int IA, int JJ, int INDX);
// Makes an MD-file complete on disk: its length and account in the file, every
// changed buffer written back.
void FLSH02(int IFILE);

}  // namespace osk
