// The picks of deviated wells on every slice of a project: each grid read
// once for all the wells, at the nodes of the cells their paths pass over,
// then each well's records made as they are written.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "core/value_sense.h"
#include "model/column/column.h"
#include "model/wells/well_record.h"
#include "sites/well_path.h"

namespace borehole {

// Hands each well of a run in turn to visit, as many times as it is called:
// wells read again from their files need not stand in memory together.
using WellVisitor = std::function<void(const WellPath&)>;
using EachWell = std::function<void(const WellVisitor& visit)>;

// Reads every slice's grid once for the wells eachWell gives (once for each
// lattice of the project), at the nodes of the cells their paths pass over
// as method reads them (model/trace_cells.h), and at the nodes of the
// locations alsoAt (a picture's samples, read by columnAt). Throws what
// readBoreholeAt throws, and what eachWell throws.
Borehole readWellGrids(const Project& project, const EachWell& eachWell, Method method,
                       ReadBuffers& buffers, const std::vector<Location>& alsoAt = {});
// The same with the locations known once a lattice is: alsoAtOn is asked
// for each lattice in slice order, slice 0's first.
using LocationsOn = std::function<std::vector<Location>(const GridLattice&)>;
Borehole readWellGrids(const Project& project, const EachWell& eachWell, Method method,
                       ReadBuffers& buffers, const LocationsOn& alsoAtOn);
// The same for wells in memory.
Borehole readWellGrids(const Project& project, const std::vector<WellPath>& wells,
                       Method method, ReadBuffers& buffers,
                       const std::vector<Location>& alsoAt = {});

// The records of well on every slice of borehole (read by readWellGrids
// for a list that holds well), ordered by sortWellRecords: each place where
// the path crosses a slice's surface, with its MD, map X and Y, the
// surface's value there and the direction, and its TVD below the well's
// datum when it has one; for a slice it never crosses, one record saying
// why. sense says whether the grids hold elevations or depths, which the
// path's elevation or TVDSS is compared with.
std::vector<WellRecord> wellRecords(const Borehole& borehole, const WellPath& well,
                                    ValueSense sense);

// Wells of at most this many stations in all stand in memory through
// pickWells (about 32 MiB of stations); more are read again from their
// files for each slice.
constexpr std::size_t kHeldStations = std::size_t{600} << 10;

// Hands on a well and its records.
using WellRecordsVisitor =
    std::function<void(const WellPath& well, const std::vector<WellRecord>& records)>;

// The records of every well eachWell gives on every slice of project, as
// wellRecords makes them, handed to visit in the order eachWell gives the
// wells, once every slice is done. The grids are read in turn (each once,
// at the nodes of the cells the wells pass over) and each slice's picks
// taken before the next is read, so that memory holds one slice's values
// at a time, whatever the number of slices and wells. The warnings of the
// reading are added to warnings. Wells of more than heldStations stations
// in all are read again from eachWell for each slice. Returns each slice's
// level (sliceLevel of what its grid read), top slice first, by which the
// caller may tell which way the values seem to run (WellDepthHint). Throws
// what readWellGrids throws.
std::vector<std::optional<double>> pickWells(const Project& project, const EachWell& eachWell, Method method,
               ValueSense sense, ReadBuffers& buffers, std::vector<InputWarning>& warnings,
               const WellRecordsVisitor& visit, std::size_t heldStations = kHeldStations);

}  // namespace borehole
