// Seeds of the receiver-log readers: NMEA logs of the two built-in sentence sets (GGA with
// GSA, GSV and VTG; RMC with GGA) framed by the sentence writer, a log with a bad checksum,
// logs cut short; and for the configured sentence format a first line of delimiters and a
// template ("start|checksum|end|field|template", caret escapes in the end delimiter).

#include "fuzz/seeds/SeedCorpus.h"
#include "tests/support/positioning/NmeaSentenceWriter.h"
#include "tools/writers/framework/IniTextWriter.h"

#include <string>
#include <vector>

namespace fuzzseeds {

namespace {

// The sentences of one second of a receiver sending GGA, GSA, GSV and VTG.
std::vector<std::string> GgaSet(int second) {
    const std::string s = std::to_string(10 + second);
    return {"GPGGA,1235" + s + ",4807.0" + s + ",N,01131.0" + s + ",E,1,08,0.9,545.4,M,46.9,M,,",
            "GPGSA,A,3,04,05,,09,12,,,24,,,,,2.5,1.3,2.1",
            "GPGSV,2,1,08,01,40,083,46,02,17,308,41,12,07,344,39,14,22,228,45",
            "GPGSV,2,2,08,15,10,100,30,18,55,200,42,22,33,050,44,24,60,270,48",
            "GPVTG,054.7,T,034.4,M,005.5,N,010.2,K"};
}

// The sentences of one second of a receiver sending RMC and GGA.
std::vector<std::string> RmcSet(int second) {
    const std::string s = std::to_string(10 + second);
    return {"GPRMC,1235" + s + ",A,5230.1" + s + ",N,01324.2" + s + ",E,022.4,084.4,230394,003.1,W",
            "GPGGA,1235" + s + ",5230.1" + s + ",N,01324.2" + s + ",E,1,06,1.2,34.0,M,40.1,M,,"};
}

std::string Log(std::vector<std::string> (*set)(int), int seconds) {
    std::string log;
    for (int second = 0; second < seconds; ++second) {
        log += NmeaSentenceWriter::Log(set(second));
    }
    return log;
}

} // namespace

void AddPositioningSeeds(Corpus& corpus) {
    // Detection reads 32-byte chunks until a candidate wins, then the rest through the
    // winner: several seconds so that complete sets follow the detection.
    const std::string gga = Log(GgaSet, 6);
    const std::string rmc = Log(RmcSet, 8);
    const std::string bad = NmeaSentenceWriter::FrameWithBadChecksum(GgaSet(0)[0]) +
                            NmeaSentenceWriter::Log(GgaSet(1)) +
                            NmeaSentenceWriter::FrameWithBadChecksum(GgaSet(2)[4]) +
                            NmeaSentenceWriter::Log(GgaSet(3));
    // A receiver switched on mid-sentence: a broken start, then whole sentences.
    const std::string joined = gga.substr(17) + rmc;
    for (const char* target : {"FuzzNmeaDetection", "FuzzSentenceFormat", "FuzzMatchLine"}) {
        corpus.Add(target, "gga", gga);
        corpus.Add(target, "gga.cut", Cut(gga));
        corpus.Add(target, "rmc", rmc);
        corpus.Add(target, "rmc.cut", Cut(rmc));
        corpus.Add(target, "badchecksum", bad);
        corpus.Add(target, "joined", joined);
    }

    // The port probe: two bytes of read size, baud rates and passes, then the line. A
    // receiver talking from the start, one heard only after a window of noise (about 6 s at
    // 4800 baud), one that switches on mid-sentence, a silent line and noise alone.
    const std::string noise(3000, '\x8f');
    struct Probe {
        const char* name;
        std::string header;
        std::string line;
    };
    const Probe probes[] = {
        {"gga", std::string("\x1f\x04", 2), gga},
        {"rmc.bytewise", std::string("\x00\x09", 2), rmc},
        {"late", std::string("\x1f\x01", 2), noise + gga},
        {"joined", std::string("\x0c\x0e", 2), joined},
        {"silent", std::string("\x1f\x04", 2), ""},
        {"noise", std::string("\x07\x02", 2), noise.substr(0, 400) + "$G"},
    };
    for (const Probe& p : probes) {
        corpus.Add("FuzzNmeaProbe", p.name, p.header + p.line);
    }
    corpus.Add("FuzzNmeaProbe", "gga.cut", Cut(std::string("\x1f\x04", 2) + gga));

    // The configured format's first line, then sentences in its framing.
    struct Configured {
        const char* name;
        std::string line;
        std::string sentences;
    };
    const std::string ggaTemplate =
        "GPGGA,utctime,latitude,ns,longitude,ew,quality,satellites,hdop,altitude,,,,,";
    std::string semicolons;
    for (int second = 0; second < 4; ++second) {
        std::string body = GgaSet(second)[0];
        for (char& c : body) {
            c = c == ',' ? ';' : c;
        }
        semicolons += "#" + body + "\r\n";
    }
    const Configured configured[] = {
        {"nmea", "$|*|^0D^0A|,|" + ggaTemplate, Log(GgaSet, 4)},
        {"nmea.vtg", "$|*|^0D^0A|,|GPVTG,course,,,,,,speed,", Log(GgaSet, 3)},
        {"nmea.rmc", "$|*|^0D^0A|,|GPRMC,utctime,,latitude,ns,longitude,ew,speed,course",
         Log(RmcSet, 4)},
        // Another framing without checksums: "#", ";" fields, CR LF.
        {"semicolons", "#||^0D^0A|;|GPGGA;utctime;latitude;ns;longitude;ew;quality", semicolons},
        // Caret escapes for every delimiter.
        {"carets", "^24|^2A|^0D^0A|^2C|" + ggaTemplate, Log(GgaSet, 2)},
    };
    for (const Configured& c : configured) {
        const std::string seed = c.line + "\n" + c.sentences;
        corpus.Add("FuzzSentenceFormat", std::string("line.") + c.name, seed);
        corpus.Add("FuzzSentenceFormat", std::string("line.") + c.name + ".cut", Cut(seed));
    }
}

// FuzzReceiverTypes: receiver configurations as the settings writer makes them, the
// four sections and receiver types with their templates, scaled fields and delimiters.
void AddReceiverTypeSeeds(Corpus& corpus) {
    const wchar_t* gga = L"GPGGA,utctime,latitude,ns,longitude,ew,quality,satellites,hdop,"
                         L"altitude,,,,,";
    IniTextWriter nmea;
    nmea.Set(L"Default GPS", L"GPS", L"NMEA")
        .Set(L"Default GPS", L"NmeaTimeOut", 5000)
        .Set(L"NMEA", L"Input1", gga)
        .Set(L"NMEA", L"Input2", L"GPVTG,course,,,,,speed,,")
        .Set(L"NMEA", L"speedMultiplier", L"1.851998")
        .Set(L"NMEA", L"courseOffset", L"-4")
        .Set(L"DUVE", L"Input1", gga)
        .Set(L"Operation", L"OperationTimeOut", 3000)
        .Set(L"Operation", L"AttemptsNum", 3)
        .Set(L"Operation", L"PredictionActive", 1)
        .Set(L"Operation", L"PredictionDelay", L"1.0")
        .Set(L"Parser", L"AutoDetectEnabled", 1)
        .Set(L"Parser", L"AutoDetectInfinite", 0)
        .Set(L"Parser", L"AutoDetectTimeout", 30);
    corpus.Add("FuzzReceiverTypes", "nmea", nmea.Text());
    corpus.Add("FuzzReceiverTypes", "nmea.cut", Cut(nmea.Text()));
    IniTextWriter framed;
    framed.Set(L"Default GPS", L"GPS", L"HASH")
        .Set(L"HASH", L"StartDelimiter", L"#")
        .Set(L"HASH", L"ChecksumDelimiter", L"^2A")
        .Set(L"HASH", L"EndDelimiter", L"^0D^0A")
        .Set(L"HASH", L"FieldDelimiter", L";")
        .Set(L"HASH", L"Init", L"PSRF100;1;4800")
        .Set(L"HASH", L"Input1", L"GPGGA;utctime;latitude;ns;longitude;ew;quality");
    corpus.Add("FuzzReceiverTypes", "framed", framed.Text());
}

} // namespace fuzzseeds
