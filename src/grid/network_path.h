// Grid paths that name a file on the network through GDAL's virtual file
// systems, which only --allow-network lets a project reach.
#pragma once

#include <string>

namespace borehole {

// The GDAL network file system that path reaches, as "/vsicurl/": path
// starts with one of GDAL's virtual file systems ("/vsi...") and names a
// network one (/vsicurl/, /vsis3/, /vsigs/, /vsiaz/, /vsiadls/, /vsioss/,
// /vsiswift/, /vsihdfs/, /vsiwebhdfs/, their _streaming forms) there or
// inside it ("/vsizip//vsicurl/..."). "" for any other path: GDAL reads a
// path as virtual only from its start.
std::string networkFileSystem(const std::string& path);

}  // namespace borehole
