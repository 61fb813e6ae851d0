// The Python binding of the public API: arrays in, arrays out, the GIL
// released while grids are read and records made. The package around it
// (virtual_borehole/) makes the frames and says the warnings.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "render/log/csv_columns.h"
#include "render/log/wide_log.h"
#include "virtual_borehole/project.h"

namespace py = pybind11;
namespace vb = virtual_borehole;

namespace {

// Thrown by the interrupt once Python has a KeyboardInterrupt (or another
// error of a signal handler) waiting.
struct Interrupted {};

// Checks for Ctrl-C with the GIL held for the moment.
void checkSignals() {
  // The interrupt runs inside released(), where the GIL is not held, and PyErr_CheckSignals needs
  // it. A nonzero result means a handler left a Python error set. Throwing Interrupted unwinds the
  // C++ call, and released() turns it back into that pending error.
  py::gil_scoped_acquire gil;
  if (PyErr_CheckSignals() != 0) throw Interrupted{};
}

// An array that owns the vector's storage: no copy.
template <class T>
py::array_t<T> arrayOf(std::vector<T>&& values) {
  // The vector is moved to the heap, and the capsule deletes it when numpy frees the array, so the
  // array reads the vector's own buffer for as long as it lives. An empty vector gives an array of
  // length 0.
  auto* held = new std::vector<T>(std::move(values));
  py::capsule owner(held, [](void* p) { delete static_cast<std::vector<T>*>(p); });
  return py::array_t<T>(static_cast<py::ssize_t>(held->size()), held->data(), owner);
}

// Runs call with the GIL released; a waiting signal's error is raised.
template <class Call>
auto released(const Call& call) {
  // By the time the catch runs, the gil_scoped_release has been destroyed, so the GIL is held
  // again when error_already_set picks up the pending Python error. Other exceptions pass through
  // unchanged and reach the module's translator.
  try {
    py::gil_scoped_release release;
    return call();
  } catch (const Interrupted&) {
    throw py::error_already_set();
  }
}

vb::Method methodNamed(const std::string& name) {
  if (name == "cell") return vb::Method::cell;
  if (name == "bilinear") return vb::Method::bilinear;
  throw py::value_error("method: expected 'cell' or 'bilinear', found '" + name + "'");
}

// Names are matched against fieldNames(), and bit i is index i in that list. Unknown names are
// dropped without an error, and a repeated name sets the same bit once more. An empty list gives
// 0, so no field is filled. For example, ["value", "status"] sets bits 7 and 9 when fieldNames()
// follows Field's order.
vb::FieldSet fieldsNamed(const std::vector<std::string>& names) {
  vb::FieldSet set = 0;
  const auto& all = vb::fieldNames();
  for (const std::string& name : names) {
    for (std::size_t i = 0; i < all.size(); ++i) {
      if (all[i] == name) set |= vb::FieldSet{1} << i;
    }
  }
  return set;
}

// Only non-empty fields become keys, so fields that were not asked for are missing from the dict
// rather than present as empty arrays. The vectors of r are moved into the arrays and are left
// empty.
py::dict recordsDict(vb::LocationRecords&& r) {
  py::dict d;
  d["locations"] = r.locations;
  d["slices"] = r.slices;
  d["outside"] = r.outside;
  d["warnings"] = r.warnings;
  auto put = [&d](const char* name, auto& values) {
    if (!values.empty()) d[name] = arrayOf(std::move(values));
  };
  put("x", r.x);
  put("y", r.y);
  put("column", r.column);
  put("row", r.row);
  put("node", r.node);
  put("slice", r.slice);
  put("value", r.value);
  put("thickness", r.thickness);
  put("status", r.status);
  put("low", r.low);
  put("high", r.high);
  put("thickness_low", r.thicknessLow);
  put("thickness_high", r.thicknessHigh);
  put("depth", r.depth);
  put("distance", r.distance);
  return d;
}

class PyProject {
public:
  // Without values, the sense stays as the project file declares it.
  PyProject(const std::string& path, std::optional<std::string> values, bool allowNetwork) {
    vb::ProjectOptions options;
    if (values) {
      if (*values == "elevation") {
        options.values = vb::Values::elevation;
      } else if (*values == "depth") {
        options.values = vb::Values::depth;
      } else {
        throw py::value_error("values: expected 'elevation' or 'depth', found '" + *values +
                              "'");
      }
    }
    options.allowNetwork = allowNetwork;
    // The project file is parsed with the GIL released. The result is moved into shared storage,
    // which copies of this wrapper share.
    project_ = std::make_shared<vb::Project>(released([&] { return vb::Project(path, options); }));
  }

  const vb::Project& project() const { return *project_; }

  py::dict sample(const py::array_t<double, py::array::c_style>& x,
                  const py::array_t<double, py::array::c_style>& y, const std::string& method,
                  std::optional<double> datum, const std::vector<std::string>& fields) const {
    if (x.ndim() != 1 || y.ndim() != 1) throw py::value_error("x and y: expected 1-d arrays");
    if (x.shape(0) != y.shape(0)) {
      throw py::value_error("x and y: expected arrays of one length, found " +
                            std::to_string(x.shape(0)) + " and " + std::to_string(y.shape(0)));
    }
    for (const auto* a : {&x, &y}) {
      // The C++ side reads these arrays through double pointers, and a numpy buffer can sit at any
      // byte offset, so an unaligned one is refused before any read.
      if (reinterpret_cast<std::uintptr_t>(a->data()) % alignof(double) != 0) {
        throw py::value_error("x and y: expected arrays aligned for float64");
      }
    }
    const vb::RecordOptions options = recordOptions(method, datum, fields);
    // The pointers are taken while the GIL is still held. The argument arrays stay referenced by
    // the call's arguments until it returns.
    const double* xs = x.data();
    const double* ys = y.data();
    const auto count = static_cast<std::size_t>(x.shape(0));
    return recordsDict(released([&] { return project_->sample(xs, ys, count, options); }));
  }

  py::dict section(const std::vector<std::array<double, 2>>& points, long long samples,
                   std::optional<double> step, const std::string& method,
                   std::optional<double> datum, const std::vector<std::string>& fields) const {
    // The points have already been converted to C++ values by pybind11, so nothing Python-side is
    // touched once the GIL is released.
    const vb::RecordOptions options = recordOptions(method, datum, fields);
    return recordsDict(
        released([&] { return project_->section(points, samples, step, options); }));
  }

  py::dict picks(const std::vector<std::string>& files,
                 const std::vector<std::pair<std::string, std::string>>& texts,
                 const std::string& headsFile, const std::string& headsText,
                 const std::string& method, const std::string& pick) const {
    vb::WellSources sources;
    sources.files = files;
    for (const auto& [text, label] : texts) sources.texts.push_back({text, label});
    sources.headsFile = headsFile;
    sources.headsText = headsText;
    const vb::Method m = methodNamed(method);
    // An unknown pick is refused before any well or grid is read.
    vb::PickChoice choice = vb::PickChoice::first;
    if (pick == "last") {
      choice = vb::PickChoice::last;
    } else if (pick == "deepest") {
      choice = vb::PickChoice::deepest;
    } else if (pick != "first") {
      throw py::value_error("pick: expected 'first', 'last' or 'deepest', found '" + pick + "'");
    }
    std::vector<int64_t> tops;
    // topsOf also runs without the GIL. It fills tops through the captured reference before the
    // records are returned.
    vb::WellRecords r = released([&] {
      vb::WellRecords records = project_->picks(sources, m, checkSignals);
      tops = vb::topsOf(records, choice, project_->values());
      return records;
    });
    py::dict d;
    d["slices"] = r.slices;
    d["wells"] = r.wells;
    d["warnings"] = r.warnings;
    // Unlike recordsDict, every well field is given, even when it is empty.
    d["well"] = arrayOf(std::move(r.well));
    d["slice"] = arrayOf(std::move(r.slice));
    d["md"] = arrayOf(std::move(r.md));
    d["x"] = arrayOf(std::move(r.x));
    d["y"] = arrayOf(std::move(r.y));
    d["z"] = arrayOf(std::move(r.z));
    d["tvdss"] = arrayOf(std::move(r.tvdss));
    d["down"] = arrayOf(std::move(r.down));
    d["status"] = arrayOf(std::move(r.status));
    d["tvd"] = arrayOf(std::move(r.tvd));
    d["md_from"] = arrayOf(std::move(r.mdFrom));
    d["md_to"] = arrayOf(std::move(r.mdTo));
    d["tops"] = arrayOf(std::move(tops));
    return d;
  }

private:
  static vb::RecordOptions recordOptions(const std::string& method, std::optional<double> datum,
                                         const std::vector<std::string>& fields) {
    vb::RecordOptions options;
    options.method = methodNamed(method);
    options.datum = datum;
    options.fields = fieldsNamed(fields);
    // Long sample and section calls poll for Ctrl-C through this interrupt.
    options.interrupt = checkSignals;
    return options;
  }

  std::shared_ptr<vb::Project> project_;
};

}  // namespace

PYBIND11_MODULE(_core, m) {
  m.doc() = "The compiled core of virtual_borehole: arrays in, arrays out.";

  // Refusals of input become the package's InputError (a ValueError) with
  // the file, the line and the message.
  py::register_exception_translator([](std::exception_ptr p) {
    // InputError becomes the package's own class, built from what(), file, line and message.
    // bad_alloc becomes MemoryError. Any other exception leaves this translator, and pybind11's
    // own translators then handle it.
    try {
      if (p) std::rethrow_exception(p);
    } catch (const vb::InputError& e) {
      // The error class is imported anew each time an InputError is translated.
      py::object type = py::module_::import("virtual_borehole._errors").attr("InputError");
      py::object error = type(e.what(), e.file(), e.line(), e.message());
      PyErr_SetObject(type.ptr(), error.ptr());
    } catch (const std::bad_alloc&) {
      PyErr_SetString(PyExc_MemoryError, "not enough memory for the call");
    }
  });

  m.def("field_names", &vb::fieldNames, "The fields of a location's record, in the CSV's order.");
  m.def("status_names", &vb::statusNames, "A slice's status words, by code.");
  m.def("well_status_names", &vb::wellStatusNames, "A well record's status words, by code.");
  m.def("well_field_names", &borehole::wellFields, "The fields of a well's record, in order.");
  m.def("tops_field_names", &borehole::topsFields,
        "The fields a table of tops may give: well, then each slice's.");
  m.def(
      "choose_fields",
      [](const std::string& list, const std::vector<std::string>& names) {
        std::string error;
        // chooseFields signals a refusal with an empty result and an error text. The refusal is
        // raised as ValueError with a "columns: " prefix.
        const auto chosen = borehole::chooseFields(list, names, error);
        if (!chosen) throw py::value_error("columns: " + error);
        return *chosen;
      },
      "The indices into names of the fields list names, as --columns chooses them.");

  py::class_<PyProject>(m, "Project")
      .def(py::init<const std::string&, std::optional<std::string>, bool>(), py::arg("path"),
           py::arg("values"), py::arg("allow_network"))
      .def_property_readonly("path", [](const PyProject& p) { return p.project().path(); })
      .def_property_readonly("values", [](const PyProject& p) {
        // Reports the sense the calls read the values in, which may come from the constructor's
        // values argument or from the project file.
        return p.project().values() == vb::Values::depth ? "depth" : "elevation";
      })
      .def("slices",
           [](const PyProject& p) {
             py::list slices;
             for (const vb::SliceInfo& s : p.project().slices()) {
               // Each slice becomes (name, path, (red, green, blue)).
               slices.append(py::make_tuple(s.name, s.path,
                                            py::make_tuple(s.colour[0], s.colour[1], s.colour[2])));
             }
             return slices;
           })
      .def("warnings", [](const PyProject& p) { return p.project().warnings(); })
      .def("wide_slice_names", [](const PyProject& p) { return p.project().wideSliceNames(); })
      .def("sample", &PyProject::sample, py::arg("x"), py::arg("y"), py::arg("method"),
           py::arg("datum"), py::arg("fields"))
      .def("section", &PyProject::section, py::arg("points"), py::arg("samples"),
           py::arg("step"), py::arg("method"), py::arg("datum"), py::arg("fields"))
      .def("picks", &PyProject::picks, py::arg("files"), py::arg("texts"),
           py::arg("heads_file"), py::arg("heads_text"), py::arg("method"), py::arg("pick"));
}
