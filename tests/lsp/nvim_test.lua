-- Neovim as the editor of the sources, set up with the configuration of
-- docs/editors.md as written there (the program found on PATH): the server
-- attaches, its finding shows and goes when mended, hover and completion are
-- answered as this Neovim can take them, and the server is still running at
-- the end (Neovim clears the diagnostics of a client that dies, so a finding
-- that goes proves nothing by itself). Run headless:
--   SCENARIO_COMPILER=... nvim --headless --clean -n -u NONE -c "luafile nvim_test.lua"
-- It quits with 0 when everything holds, 1 otherwise.

local function fail(message)
  io.stderr:write('nvim_test: ' .. message .. '\n')
  vim.cmd('cquit 1')
end

-- The Lua block of the Neovim section of docs/editors.md.
local function documented_config()
  local here = debug.getinfo(1, 'S').source:sub(2)
  local page = vim.fn.fnamemodify(here, ':p:h:h:h') .. '/docs/editors.md'
  local text = table.concat(vim.fn.readfile(page), '\n')
  local section = text:find('\n## Neovim\n', 1, true)
  assert(section, 'docs/editors.md has no Neovim section')
  local code = text:match('```lua\n(.-)\n```', section)
  assert(code, 'the Neovim section has no Lua block')
  return code
end

local function clients_of(buffer)
  local clients = {}
  for _, client in pairs(vim.lsp.buf_get_clients(buffer)) do table.insert(clients, client) end
  return clients
end

local function request(buffer, method, params)
  local answers = vim.lsp.buf_request_sync(buffer, method, params, 10000)
  assert(answers, method .. ' was not answered')
  for _, answer in pairs(answers) do
    assert(answer.err == nil, method .. ': ' .. vim.inspect(answer.err))
    return answer.result
  end
  error(method .. ' was answered by no client')
end

local function run()
  local program = os.getenv('SCENARIO_COMPILER')
  assert(program, 'SCENARIO_COMPILER names no program')
  local folder = vim.fn.tempname()
  vim.fn.mkdir(folder, 'p')
  vim.fn.system({ program, 'export', '--dir', folder, '--quiet' })
  assert(vim.v.shell_error == 0, 'export failed')
  -- The configuration starts "scenario-compiler" from PATH, as a user's would.
  local bin = folder .. '/bin'
  vim.fn.mkdir(bin, 'p')
  vim.loop.fs_symlink(vim.fn.fnamemodify(program, ':p'), bin .. '/scenario-compiler')
  vim.env.PATH = bin .. ':' .. vim.env.PATH
  -- The words asserted below are English: the server gets the C locale.
  vim.env.LC_ALL = 'C'
  vim.env.LANGUAGE = ''
  assert(loadstring(documented_config()))()

  -- A typo in a keyword, written to the file the editor opens.
  local file = folder .. '/Orvale_Varcona_593-.txt'
  local lines = vim.fn.readfile(file, 'b')
  local typo
  for index, line in ipairs(lines) do
    if line:find('^velocita,   45000') then
      lines[index] = line:gsub('velocita', 'velocta')
      typo = index - 1
    end
  end
  assert(typo, 'no speed point at 45000 m')
  vim.fn.writefile(lines, file, 'b')

  vim.cmd('edit ' .. vim.fn.fnameescape(file))
  local buffer = vim.api.nvim_get_current_buf()
  assert(vim.wait(10000, function() return #clients_of(buffer) == 1 end, 20),
    'the configuration attached no server')
  local client = clients_of(buffer)[1]
  assert(client.name == 'scenario-compiler', client.name)

  -- The finding is shown at the keyword.
  assert(vim.wait(10000, function() return #vim.diagnostic.get(buffer) > 0 end, 20),
    'no diagnostics were shown')
  local shown = vim.diagnostic.get(buffer)
  assert(#shown == 1, 'expected one finding, got ' .. #shown)
  local finding = shown[1]
  assert(finding.lnum == typo and finding.col == 0 and finding.end_col == 7,
    string.format('finding at %d:%d-%d, expected %d:0-7', finding.lnum, finding.col, finding.end_col, typo))
  assert(finding.severity == vim.diagnostic.severity.WARN, 'not a warning')
  assert(finding.message:find('did you mean "velocita"', 1, true), finding.message)

  -- K is hover in the buffer, whatever this Neovim maps by itself.
  local mapping = vim.fn.maparg('K', 'n', false, true)
  assert(mapping.buffer == 1, 'K is not mapped in the buffer')

  -- Hover on a station's position: its kilometre, the cell `dump --at` names
  -- and the station's own stop marker.
  local station_line
  for index, line in ipairs(vim.api.nvim_buf_get_lines(buffer, 0, -1, false)) do
    if line:find('^stazione,   121050') then station_line = index - 1 end
  end
  assert(station_line, 'no station at 121050 m')
  local hover = request(buffer, 'textDocument/hover', {
    textDocument = { uri = vim.uri_from_bufnr(buffer) },
    position = { line = station_line, character = 14 },
  }).contents.value
  assert(hover:find('km 121+050, cell 2422', 1, true), 'hover: ' .. hover)
  assert(hover:find('its stop marker: cell 2425', 1, true), 'hover: ' .. hover)

  -- Completion as this Neovim can take it: snippets only when it says so.
  local takes_snippets = vim.lsp.protocol.make_client_capabilities()
    .textDocument.completion.completionItem.snippetSupport
  local items = request(buffer, 'textDocument/completion', {
    textDocument = { uri = vim.uri_from_bufnr(buffer) },
    position = { line = station_line, character = 0 },
  })
  items = items.items or items
  assert(#items > 0, 'no completion items')
  for _, item in ipairs(items) do
    local text = item.textEdit and item.textEdit.newText or item.insertText or item.label
    if not takes_snippets then
      assert(not text:find('${', 1, true), 'a snippet for a client without snippets: ' .. text)
    end
  end

  -- Mended in the buffer, the finding goes.
  local mended = vim.api.nvim_buf_get_lines(buffer, typo, typo + 1, false)[1]:gsub('velocta', 'velocita')
  vim.api.nvim_buf_set_lines(buffer, typo, typo + 1, false, { mended })
  assert(vim.wait(10000, function() return #vim.diagnostic.get(buffer) == 0 end, 20),
    'the finding stayed after the fix')
  assert(not client.is_stopped(), 'the server stopped: the finding went with it')

  -- The line source opened beside it is served by the same running server.
  vim.cmd('edit ' .. vim.fn.fnameescape(folder .. '/Orvale_Varcona_linea.txt'))
  local line_buffer = vim.api.nvim_get_current_buf()
  assert(vim.wait(10000, function() return #clients_of(line_buffer) == 1 end, 20),
    'the line source got no server')
  assert(clients_of(line_buffer)[1].id == client.id, 'a second server was started')

  -- Still running, and still answering.
  assert(not client.is_stopped(), 'the server has stopped')
  local symbols = request(line_buffer, 'textDocument/documentSymbol', {
    textDocument = { uri = vim.uri_from_bufnr(line_buffer) },
  })
  assert(type(symbols) == 'table' and #symbols > 0, 'the outline was not answered')

  -- A train whose line source is missing shows that at its top.
  local alone = folder .. '/alone'
  vim.fn.mkdir(alone, 'p')
  vim.fn.writefile(vim.fn.readfile(file, 'b'), alone .. '/Orvale_Varcona_593-.txt', 'b')
  vim.cmd('edit ' .. vim.fn.fnameescape(alone .. '/Orvale_Varcona_593-.txt'))
  local alone_buffer = vim.api.nvim_get_current_buf()
  assert(vim.wait(10000, function()
    for _, shown_here in ipairs(vim.diagnostic.get(alone_buffer)) do
      if shown_here.lnum == 0 and shown_here.message:find('does not exist', 1, true) then return true end
    end
    return false
  end, 20), 'the missing line source was not shown at the train\'s top')

  vim.lsp.stop_client(client.id)
  vim.wait(5000, function() return vim.lsp.get_client_by_id(client.id) == nil end, 20)
  vim.fn.delete(folder, 'rf')
end

local ok, problem = pcall(run)
if not ok then fail(tostring(problem)) end
vim.cmd('qall!')
