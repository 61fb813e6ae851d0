// The log's ensemble end to end: realisations that are all the same grids
// give the single run's values and no spread, and the cores the run may
// use change no byte of what it prints.
#include <gtest/gtest.h>
#include <sched.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/run_program.h"

namespace borehole {
namespace {

// A CSV without quoted fields: each row as its header names its fields.
std::vector<std::map<std::string, std::string>> csvRows(const std::string& text) {
  // Reads the text line by line: the first line gives the field names, and each later line becomes
  // one map keyed by those names.
  std::istringstream in(text);
  std::string line;
  std::vector<std::string> names;
  std::vector<std::map<std::string, std::string>> rows;
  // Splits on every comma with no quote handling, starting from one empty field, so "a,,b" gives
  // three fields with an empty middle one, a trailing comma adds an empty last field, and an empty
  // line gives one empty field.
  auto fields = [](const std::string& row) {
    std::vector<std::string> out(1);
    for (const char c : row) {
      if (c == ',') {
        out.emplace_back();
      } else {
        out.back().push_back(c);
      }
    }
    return out;
  };
  while (std::getline(in, line)) {
    if (names.empty()) {
      names = fields(line);
      continue;
    }
    const std::vector<std::string> values = fields(line);
    std::map<std::string, std::string> row;
    // Pairs names and values by position up to the shorter list: extra values are dropped, and a
    // name without a value is left out of the row, so a later lookup through operator[] reads it
    // as an empty string.
    for (std::size_t i = 0; i < names.size() && i < values.size(); ++i) row[names[i]] = values[i];
    rows.push_back(row);
  }
  return rows;
}

RunResult runLog(const std::vector<std::string>& args) {
  return runProgram(BOREHOLE_LOG, args, BOREHOLE_TEST_DATA, 60);
}

TEST(EnsembleRun, RealisationsOfTheSameGridsGiveTheSingleRunsValuesAndNoSpread) {
  const std::vector<std::string> at = {"column.prj", "--at", "160,150", "--at", "100,120",
                                       "--method", "bilinear", "--format", "csv"};
  const RunResult single = runLog(at);
  std::vector<std::string> ensembleArgs = at;
  // Only the realisation range is appended to otherwise identical arguments, so any difference
  // between the two outputs comes from the ensemble path.
  ensembleArgs.insert(ensembleArgs.end(), {"--realisations", "0-3"});
  const RunResult ensemble = runLog(ensembleArgs);
  ASSERT_EQ(single.exitStatus, 0) << single.err;
  ASSERT_EQ(ensemble.exitStatus, 0) << ensemble.err;
  // The whole of stderr is compared, so any warning besides this one fails the test.
  EXPECT_EQ(ensemble.err,
            "virtual-borehole-log: warning: no grid path of column.prj holds {r}: every "
            "realisation reads the same grids\n");
  const auto plain = csvRows(single.out), spread = csvRows(ensemble.out);
  ASSERT_EQ(plain.size(), 4u);
  ASSERT_EQ(spread.size(), plain.size());
  for (std::size_t i = 0; i < plain.size(); ++i) {
    SCOPED_TRACE(i);
    // Copies, not references, because operator[] is not available on a const map; a missing field
    // then reads as "" rather than throwing.
    auto p = plain[i], s = spread[i];
    EXPECT_EQ(s["n"], "4");
    EXPECT_EQ(s["ok"], "4");
    for (const char* field : {"value", "thickness"}) {
      SCOPED_TRACE(field);
      const std::string f = field;
      for (const char* stat : {"_mean", "_min", "_p10", "_p50", "_p90", "_max"}) {
        // Identical realisations must make every statistic print exactly the single run's text, so
        // the comparison is of strings, not numbers.
        EXPECT_EQ(s[f + stat], p[f]) << stat;
      }
      // A field empty in the single run means no value there: its spread must stay empty too,
      // rather than reading "0".
      EXPECT_EQ(s[f + "_std"], p[f].empty() ? "" : "0");
    }
  }
  const RunResult wells = runLog({"wells/flat.prj", "--values", "depth", "--wells",
                                  "wells/op_1.csv", "--format", "csv"});
  const RunResult wellSpread =
      runLog({"wells/flat.prj", "--values", "depth", "--wells", "wells/op_1.csv", "--format",
              "csv", "--realisations", "0,5,9"});
  ASSERT_EQ(wellSpread.exitStatus, 0) << wellSpread.err;
  const auto picks = csvRows(wells.out), pickSpread = csvRows(wellSpread.out);
  ASSERT_EQ(picks.size(), 2u);
  ASSERT_EQ(pickSpread.size(), 2u);
  for (std::size_t k = 0; k < picks.size(); ++k) {
    SCOPED_TRACE(k);
    auto p = picks[k], s = pickSpread[k];
    EXPECT_EQ(s["p_penetrated"], "1");
    // Every realisation reads the same well picks, so each measured-depth statistic must print as
    // the single run's md.
    for (const char* stat : {"md_mean", "md_p10", "md_p50", "md_p90"}) EXPECT_EQ(s[stat], p["md"]);
    EXPECT_EQ(s["md_std"], "0");
    EXPECT_EQ(s["tvdss_std"], "0");
    // Depths: the surface's value at the pick is the path's TVDSS there.
    EXPECT_NEAR(std::stod(s["tvdss_p50"]), std::stod(p["z"]), 1e-9);
  }
}

TEST(EnsembleRun, RealisationsOfTheSameGridsGiveEachTopTheSingleRunsDzAndNoSpread) {
  const std::vector<std::string> args = {"tops/plane.prj", "--values", "depth", "--wells",
                                         "tops/wells.csv", "--tops", "tops/tops.csv",
                                         "--format", "csv"};
  const RunResult single = runLog(args);
  std::vector<std::string> ensembleArgs = args;
  ensembleArgs.insert(ensembleArgs.end(), {"--realisations", "0,5,9"});
  const RunResult ensemble = runLog(ensembleArgs);
  ASSERT_EQ(single.exitStatus, 0) << single.err;
  ASSERT_EQ(ensemble.exitStatus, 0) << ensemble.err;
  const auto plain = csvRows(single.out), spread = csvRows(ensemble.out);
  // OP_1's Top and Base and SHORT's top are picked; SHORT's base is not.
  ASSERT_EQ(plain.size(), 4u);
  ASSERT_EQ(spread.size(), plain.size());
  for (std::size_t i = 0; i < plain.size(); ++i) {
    SCOPED_TRACE(i);
    auto p = plain[i], s = spread[i];
    for (const char* field : {"well", "slice", "name", "observed_md", "observed_tvdss"}) {
      EXPECT_EQ(s[field], p[field]) << field;
    }
    // A top counts as picked when the single run printed a dz for it. An unpicked top must then
    // show n of 0 and an empty standard deviation.
    const bool picked = !p["dz"].empty();
    EXPECT_EQ(s["n"], picked ? "3" : "0");
    for (const char* stat : {"dz_mean", "dz_p10", "dz_p50", "dz_p90"}) {
      EXPECT_EQ(s[stat], p["dz"]) << stat;
    }
    EXPECT_EQ(s["dz_std"], picked ? "0" : "");
    for (const char* bound : {"model_tvdss_p10", "model_tvdss_p90"}) {
      EXPECT_EQ(s[bound], p["model_tvdss"]) << bound;
    }
    // One value a top: the observed lies within it only where dz is 0.
    EXPECT_EQ(s["within"], picked ? (p["dz"] == "0" ? "true" : "false") : "");
  }
}

// Runs the log on the first core only, then on every core the test may use.
std::pair<RunResult, RunResult> onOneCoreAndOnAll(const std::vector<std::string>& args) {
  // Reads the cores this process may use, picks the lowest-numbered one, and restricts the process
  // to it for the first run only.
  cpu_set_t all, one;
  EXPECT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
  int first = 0;
  while (first < CPU_SETSIZE && !CPU_ISSET(first, &all)) ++first;
  CPU_ZERO(&one);
  CPU_SET(first, &one);
  // The program takes its threads from the cores it may run on, which it
  // inherits.
  EXPECT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
  const RunResult single = runLog(args);
  // The mask must be restored before the second run, so that run gets every core, and so later
  // tests do not inherit the single-core mask.
  EXPECT_EQ(sched_setaffinity(0, sizeof all, &all), 0);
  return {single, runLog(args)};
}

TEST(EnsembleRun, TheThreadCountChangesNoByte) {
  const std::vector<std::vector<std::string>> runs = {
      {"ensemble/column.prj", "--realisations", "5,0-4", "--skip-bad", "--at", "0.5,0.5",
       "--at", "0.1,0.9", "--format", "csv"},
      {"ensemble/column.prj", "--realisations", "5-40,4,1,3,0,2", "--skip-bad", "--along", "0,0:1,1", "--samples",
       "7", "--format", "json"},
      {"ensemble/wells.prj", "--wells", "ensemble/well.csv", "--realisations", "0-4",
       "--format", "svg"},
      {"ensemble/wells.prj", "--wells", "ensemble/well.csv", "--realisations", "0-4",
       "--per-realisation", "--format", "csv"},
      {"ensemble/wells.prj", "--wells", "ensemble/tops_wells.csv", "ensemble/well.csv", "--tops",
       "ensemble/tops.csv", "--realisations", "4,0-3", "--format", "table"},
  };
  for (const auto& args : runs) {
    // args[2] serves only as a label. It is the realisation list for the column projects but a
    // wells path for the others, so the third and fourth runs share one label.
    SCOPED_TRACE(args[2]);
    const auto [one, all] = onOneCoreAndOnAll(args);
    EXPECT_EQ(one.exitStatus, 0) << one.err;
    EXPECT_FALSE(one.out.empty());
    // Both stdout and stderr must match byte for byte, whatever the number of cores.
    EXPECT_EQ(one.out, all.out);
    EXPECT_EQ(one.err, all.err);
  }
}

}  // namespace
}  // namespace borehole
